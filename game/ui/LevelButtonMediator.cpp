/*
 * Prepares a level switch when its button is pressed: it stores the level in UserState, leaves the
 * scene change in UIState as continueAction, and asks for the cover. The scenes change only when
 * that action is called.
 */
#include "game/ui/LevelButtonMediator.h"

#include "engine/core/Engine.h"
#include "game/state/LevelConfig.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "game/ui/LevelButtonView.h"

namespace lw {

void LevelButtonMediator::OnRegister() {
    auto& v = ViewAs<LevelButtonView>();
    _buttonHandle = v.onButton.Subscribe([this](const std::string& scene) { OnButton(scene); });
    v.Init();
}

void LevelButtonMediator::OnRemove() {
    ViewAs<LevelButtonView>().onButton.Unsubscribe(_buttonHandle);
}

void LevelButtonMediator::OnButton(const std::string& sceneName) {
    const LevelConfig* level = Get<WorldConfigService>().GetLevelByPath(sceneName);
    // A scene without a configured level gets the placeholder, so the previously played level does
    // not stay current.
    Get<UserState>().currentLevel = level ? *level : LevelConfig::Placeholder();
    auto* view = &ViewAs<LevelButtonView>();
    auto life = view->Life();
    // Set before the cover is asked for, so it is ready for whoever handles that event. UIState
    // can hold the action longer than the view lives, hence the life check.
    Get<UIState>().continueAction = [view, life] {
        if (life->alive) view->SwitchScene();
    };
    Dispatch(EventId::UI_TRANSITION_SHOW);
}

} // namespace lw
