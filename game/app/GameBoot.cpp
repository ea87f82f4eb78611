#include "game/app/GameBoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "game/app/CommandLine.h"

namespace lw {

int BootGame(Engine& engine, const CommandLine& cmd, AppSettings&) {
    // The boot scene starts everything else; until it exists the loop runs an empty scene.
    if (!Resources::FindScene("01_Init").empty()) engine.Scenes().LoadScene("01_Init");
    else engine.CreateScene("Empty");
    if (!cmd.level.empty()) Log::Info("[Boot] Level {0} requested", cmd.level);
    return 0;
}

int FinishGame(Engine&, const CommandLine&) { return 0; }

} // namespace lw
