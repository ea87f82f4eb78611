/*
 * Restarts the game through the boot scene when its own scene wakes without it, unless a solo run
 * is set.
 */
#include "game/core/CheckFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/SceneNames.h"

namespace lw {

LW_REGISTER_COMPONENT(CheckFramework);

void CheckFramework::Awake() {
    if (soloRun) return;
    SceneManager& scenes = Engine::Get().Scenes();
    for (Scene* s : scenes.LoadedScenes())
        if (s->Name() == SceneNames::Init) return;
    // Single mode replaces the scene this component sits in.
    scenes.LoadSceneAsync(SceneNames::Init, LoadSceneMode::Single);
}

} // namespace lw
