#include "game/audio/AudioShared.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace lw {

Scene& AudioPersistentScene() {
    auto& scenes = Engine::Get().Scenes();
    for (size_t i = 0; i < scenes.SceneCount(); ++i)
        if (Scene* s = scenes.GetSceneAt(i); s && s->IsLoaded()) return *s;
    // Nothing is loaded: a scene of its own, without taking over as the active scene of later objects.
    Scene* previous = scenes.ActiveScene();
    Scene& made = Engine::Get().CreateScene("Audio");
    scenes.SetActiveScene(previous);
    return made;
}

} // namespace lw
