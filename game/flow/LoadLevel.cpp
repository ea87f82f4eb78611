/*
 * Opens the current level, putting its cutscene first. Each run chooses one scene, and
 * lastPlayedCutscene carries the choice over to the next run.
 */
#include "game/flow/LoadLevel.h"

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/flow/SceneSwitch.h"
#include "game/state/Game.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"

namespace lw {

void LoadLevel::Execute() {
    auto& user = Get<UserState>();
    auto& ui = Get<UIState>();
    // With no real level to open, the world map is shown instead.
    if (!user.currentLevel || user.currentLevel->IsPlaceholder()) {
        Dispatch(EventId::SHOW_WORLDMAP);
        return;
    }
    const LevelConfig& level = *user.currentLevel;
    std::string target;
    // With cutscene "a", the first run loads "a" and remembers it; the second finds it equal,
    // loads the level path and clears the memory, so a later visit plays "a" again.
    if (level.HasCutscene() && level.cutscene != ui.lastPlayedCutscene) {
        target = *level.cutscene;
        ui.lastPlayedCutscene = level.cutscene;
    } else {
        target = *level.path;
        ui.lastPlayedCutscene = std::nullopt;
    }
    Log::Info("[LoadLevel] scene={0}", target);
    Get<Game>().lastRespawnSpotId = std::nullopt;
    SceneSwitchDef def;
    def.target = target;
    def.releaseAfterLoad = true;
    SceneSwitch::Run(*context, std::move(def));
}

} // namespace lw
