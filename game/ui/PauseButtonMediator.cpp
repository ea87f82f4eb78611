/*
 * Keeps the pause button and its back action in step with the level. Level events lead to Offer,
 * which shows the button and accepts input, or to Withdraw, which does the reverse, while the fade
 * events change only the input flag. A press and the back action both end in OnPauseButton, which
 * asks for the pause screen and then refuses input until an event allows it again.
 */
#include "game/ui/PauseButtonMediator.h"

#include <vector>

#include "game/audio/UISounds.h"
#include "game/state/UIState.h"
#include "game/ui/UIScreenId.h"

namespace lw {

void PauseButtonMediator::OnRegister() {
    _press = view().onPauseButton.Subscribe([this] { OnPauseButton(); });
    AddContextListener(EventId::START_LEVEL, [this] { OnStartLevel(); });
    AddContextListener(EventId::STOP_LEVEL, [this] { OnStopLevel(); });
    AddContextListener(EventId::PAUSE_MENU_CLOSED, [this] { OnPauseMenuClosed(); });
    AddContextListener(EventId::LEVEL_FADE_OUT, [this] { HandleLevelFadeOut(); });
    AddContextListener(EventId::LEVEL_FADE_OUT_CANCEL, [this] { HandleLevelFadeOutCancel(); });
    AddContextListener(EventId::LEVEL_END_REACHED, [this] { HandleLevelEndReached(); });
}

void PauseButtonMediator::OnRemove() {
    view().onPauseButton.Unsubscribe(_press);
    if (auto* ui = TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
}

void PauseButtonMediator::Offer() {
    auto& ui = Get<UIState>();
    // One entry at a time, however often the level restarts or the menu closes.
    ui.RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    ui.AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this] { OnPauseButton(); });
    if (Object* c = view().content.Get()) c->SetActive(true);
    _acceptingInput = true;
}

// The back action is not touched here: HandleLevelEndReached removes it itself, and after
// OnStopLevel the input flag makes OnPauseButton ignore it.
void PauseButtonMediator::Withdraw() {
    if (Object* c = view().content.Get()) c->SetActive(false);
    _acceptingInput = false;
}

void PauseButtonMediator::OnStartLevel() { Offer(); }
void PauseButtonMediator::OnPauseMenuClosed() { Offer(); }
void PauseButtonMediator::OnStopLevel() { Withdraw(); }
void PauseButtonMediator::HandleLevelEndReached() {
    Get<UIState>().RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    Withdraw();
}
// A fade leaves the button and the back action in place, so cancelling it only has to set the flag
// again and needs no Offer.
void PauseButtonMediator::HandleLevelFadeOut() { _acceptingInput = false; }
void PauseButtonMediator::HandleLevelFadeOutCancel() { _acceptingInput = true; }

void PauseButtonMediator::OnPauseButton() {
    if (!_acceptingInput) return;
    // The level's back action makes way for the menu's own; Offer adds it again on
    // PAUSE_MENU_CLOSED.
    Get<UIState>().RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    if (Object* c = view().content.Get()) c->SetActive(false);
    PlayClick();
    Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::Pause});
    _acceptingInput = false;
}

} // namespace lw
