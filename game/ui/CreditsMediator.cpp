#include "game/ui/CreditsMediator.h"

#include <vector>

#include "game/state/UIState.h"
#include "game/ui/CreditsView.h"

namespace lw {

CreditsView& CreditsMediator::view() const {
    return ViewAs<CreditsView>();
}

void CreditsMediator::OnRegister() {
    UIScreenMediator::OnRegister();
    uiState = &Get<UIState>();
    _closeHandle = view().onClose.Subscribe([this] { OnClose(); });
    Dispatch(EventId::UI_TRANSITION_HIDE);
    // A second in, once the level below has offered its pause: the roll is the top layer, so the back key
    // closes it before it pauses the level.
    if (view().showOnStart)
        ExecuteDelayed(view(), CreditsView::SHOW_DELAY, [this] {
            if (In(_canShowState, _state)) Show();
        });
}

void CreditsMediator::OnRemove() {
    UIScreenMediator::OnRemove();
    view().onClose.Unsubscribe(_closeHandle);
    uiState->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
}

void CreditsMediator::Show() {
    uiState->AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this] { OnClose(); });
    UIScreenMediator::Show();
}

void CreditsMediator::Hide() {
    uiState->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    UIScreenMediator::Hide();
}

void CreditsMediator::OnClose() {
    if (acceptingInput()) Hide();
}

void CreditsMediator::OnHidden() {
    UIScreenMediator::OnHidden();
    Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{UIScreenId::Menu});
}

} // namespace lw
