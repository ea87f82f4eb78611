/*
 * Raises onButton when its button is pressed and, when told to by SwitchScene, replaces the
 * remembered scene with the target level. Init must run first, since it finds the button and notes
 * the scene. The switch is a chain of asynchronous steps: unload, load, then release of unused
 * assets.
 */
#include "game/ui/LevelButtonView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "game/core/GameContext.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelButtonView);

void LevelButtonView::Reflect(Reflector& r) {
    r.Field("sceneName", sceneName);
}

void LevelButtonView::Init() {
    _button = GetObject().GetComponent<Button>();
    auto loaded = Engine::Get().Scenes().LoadedScenes();
    _currentSceneName = loaded.empty() ? std::string() : loaded.back()->Name();
    if (Button* b = _button.Get()) _clickHandle = b->onClick.Subscribe([this] { onButton.Raise(sceneName); });
}

void LevelButtonView::OnDestroy() {
    if (Button* b = _button.Get()) b->onClick.Unsubscribe(_clickHandle);
    View::OnDestroy();
}

void LevelButtonView::SwitchScene() {
    SceneManager& scenes = Engine::Get().Scenes();
    // Copied because unloading the scene can destroy this view and its sceneName. The callbacks
    // hold only the copy and never this view, so the chain can finish without it.
    const std::string target = sceneName;
    auto loadTarget = [target] {
        auto load = Engine::Get().Scenes().LoadSceneAsync(target, LoadSceneMode::Additive);
        load->completed.Subscribe([target](AsyncOperation& op) {
            // Runs after the load has ended, so assets that the new scene shares with the old one
            // are in use again and stay loaded.
            Resources::UnloadUnusedAssets();
            // The loaded level takes the cover down; a scene that did not load must not leave the player behind it.
            if (op.Failed()) {
                Log::Error("[LevelButtonView] Failed to load scene={0}", target);
                if (GameContext* context = GameContext::Current()) context->Dispatch(EventId::UI_TRANSITION_HIDE);
            }
        });
    };
    // Looked up by name again because the scene may have gone since Init; in that case there is
    // nothing to unload and the load starts at once.
    Scene* current = scenes.GetSceneByName(_currentSceneName);
    if (!current) {
        loadTarget();
        return;
    }
    scenes.UnloadSceneAsync(*current)->completed.Subscribe([loadTarget](AsyncOperation&) { loadTarget(); });
}

} // namespace lw
