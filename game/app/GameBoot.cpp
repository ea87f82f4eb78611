#include "game/app/GameBoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "game/app/CommandLine.h"
#include "game/core/Boot.h"

namespace lw {

int BootGame(Engine&, const CommandLine& cmd, AppSettings&) {
    // The boot scene creates the application context and goes on through the intro to home (and to --level).
    lw::BootGame(cmd);
    return 0;
}

int FinishGame(Engine&, const CommandLine&) { return 0; }

} // namespace lw
