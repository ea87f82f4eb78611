#pragma once
// UITransitionMediator: raises and lowers the cover on UI_TRANSITION_SHOW / UI_TRANSITION_HIDE and runs the
// UI state's pending continuation once each time the cover is fully up or fully down. A request to show that
// arrives while the cover is still coming down waits for it to be down and then raises it again, so its
// continuation always runs behind a cover that is fully up (a short film that ends while the cover lifts).

#include "game/core/Mediator.h"
#include "game/ui/UITransitionView.h"

namespace lw {

class UIState;

class UITransitionMediator final : public Mediator {
public:
    enum class State : int32_t { None = 0, Shown = 1, Hidden = 2 };

    void OnRegister() override;
    void OnRemove() override;
    State state() const { return _state; }

private:
    UITransitionView& view() const { return ViewAs<UITransitionView>(); }
    void OnTransitionShow();
    void OnTransitionHide();
    void OnShown();
    void OnHidden();
    void ExecuteContinueAction();

    UIState* uiState = nullptr;
    State _state = State::None;
    bool _hiding = false;
    bool _showAfterHide = false;
    EventHandle _shownHandle = 0;
    EventHandle _hiddenHandle = 0;
};

} // namespace lw
