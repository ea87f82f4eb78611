#include "game/ui/UITransitionMediator.h"

#include "engine/core/Log.h"
#include "game/state/UIState.h"

namespace lw {

void UITransitionMediator::OnRegister() {
    uiState = &Get<UIState>();
    _shownHandle = view().onShown.Subscribe([this] { OnShown(); });
    _hiddenHandle = view().onHidden.Subscribe([this] { OnHidden(); });
    _state = State::Hidden;
    AddContextListener(EventId::UI_TRANSITION_SHOW, [this] { OnTransitionShow(); });
    AddContextListener(EventId::UI_TRANSITION_HIDE, [this] { OnTransitionHide(); });
}

void UITransitionMediator::OnRemove() {
    view().onShown.Unsubscribe(_shownHandle);
    view().onHidden.Unsubscribe(_hiddenHandle);
}

void UITransitionMediator::OnTransitionShow() {
    if (_hiding) {
        _showAfterHide = true;
        return;
    }
    if (_state == State::Shown) return;
    Log::Info("[UITransitionMediator::Show] Showing UI transition");
    view().Show();
}

void UITransitionMediator::OnTransitionHide() {
    _showAfterHide = false;
    if (_state == State::Hidden || _hiding) return;
    Log::Info("[UITransitionMediator::Hide] Hiding UI transition");
    _hiding = true;
    view().Hide();
}

void UITransitionMediator::OnShown() {
    _state = State::Shown;
    _hiding = false;
    ExecuteContinueAction();
}

void UITransitionMediator::OnHidden() {
    _state = State::Hidden;
    _hiding = false;
    if (_showAfterHide) {
        // The continuation waiting belongs to the show asked for meanwhile: it runs once the cover is up.
        _showAfterHide = false;
        OnTransitionShow();
        return;
    }
    ExecuteContinueAction();
}

void UITransitionMediator::ExecuteContinueAction() {
    Log::Info("[UITransitionMediator::ExecuteContinueAction] Continue");
    if (!uiState->continueAction) return;
    // Taken out before it runs, so a continuation that stores the next one is not cleared by this one.
    UIState::Action action = std::move(uiState->continueAction);
    uiState->continueAction = nullptr;
    action();
}

} // namespace lw
