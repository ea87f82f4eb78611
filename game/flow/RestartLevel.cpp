#include "game/flow/RestartLevel.h"

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/flow/SceneSwitch.h"
#include "game/state/UserState.h"

namespace lw {

void RestartLevel::Execute() {
    auto& user = Get<UserState>();
    if (!user.currentLevel || !user.currentLevel->path) {
        Log::Error("[RestartLevel] No current level to restart");
        return;
    }
    // The respawn spot stays: a restarted level resumes at the flower reached last.
    SceneSwitchDef def;
    def.target = *user.currentLevel->path;
    def.unload = *user.currentLevel->path;
    SceneSwitch::Run(*context, std::move(def));
}

} // namespace lw
