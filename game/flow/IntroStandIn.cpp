/*
 * Chains two additive scene loads from Start: the persistent interface, then home, each begun from
 * the previous one's completion callback.
 */
#include "game/flow/IntroStandIn.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/SceneNames.h"

namespace lw {

LW_REGISTER_COMPONENT(IntroStandIn);

void IntroStandIn::Start() {
    SceneManager& scenes = Engine::Get().Scenes();
    // The callbacks capture this name by value and no pointer to the component, so they can still
    // run whatever has become of it by then.
    const std::string self = GetObject().GetScene() ? GetObject().GetScene()->Name() : SceneNames::QuillIntro;
    auto loadHome = [self] {
        SceneManager& s = Engine::Get().Scenes();
        auto home = s.LoadSceneAsync(SceneNames::Home, LoadSceneMode::Additive);
        home->completed.Subscribe([self](AsyncOperation&) {
            // Looked up again by name, so a scene that is already gone is not unloaded.
            if (Engine::Get().Scenes().GetSceneByName(self)) Engine::Get().Scenes().UnloadSceneAsync(self);
        });
    };
    // An interface that is already present is not loaded twice.
    if (scenes.GetSceneByName(SceneNames::PERSISTENT_UI)) {
        loadHome();
        return;
    }
    scenes.LoadSceneAsync(SceneNames::PERSISTENT_UI, LoadSceneMode::Additive)
        ->completed.Subscribe([loadHome](AsyncOperation&) { loadHome(); });
}

} // namespace lw
