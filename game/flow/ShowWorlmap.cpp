/*
 * Switches to the world map scene. No scene to unload is named, so SceneSwitch takes the last
 * loaded one unless it is permanent.
 */
#include "game/flow/ShowWorlmap.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/GameContext.h"
#include "game/flow/SceneNames.h"
#include "game/flow/SceneSwitch.h"

namespace lw {

void ShowWorlmap::Execute() {
    Log::Info("load worldmap");
    SceneSwitchDef def;
    def.target = SceneNames::Worldmap;
    def.onUnloadStart = [](Scene* s) {
        // The scene is null when there was no content scene to unload.
        if (s) Log::Info("unloadLevel: {0}", s->Name());
    };
    SceneSwitch::Run(*context, std::move(def));
}

} // namespace lw
