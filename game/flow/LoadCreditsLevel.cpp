/*
 * Switches to the credits scene and makes the matching level entry, or a placeholder, the current
 * level.
 */
#include "game/flow/LoadCreditsLevel.h"

#include "game/core/GameContext.h"
#include "game/flow/SceneNames.h"
#include "game/flow/SceneSwitch.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"

namespace lw {

void LoadCreditsLevel::Execute() {
    GameContext* ctx = context;
    SceneSwitchDef def;
    def.target = SceneNames::Credits;
    // Runs in the switch's continuation, so the old level stays current until then and changes
    // before its scene is unloaded.
    def.beforeUnload = [ctx] {
        const LevelConfig* credits = ctx->injector.Get<WorldConfigService>().GetLevelById("credits");
        ctx->injector.Get<UserState>().currentLevel = credits ? *credits : LevelConfig::Placeholder();
    };
    SceneSwitch::Run(*context, std::move(def));
}

} // namespace lw
