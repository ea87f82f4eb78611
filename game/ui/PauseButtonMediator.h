#pragma once
// PauseButtonMediator: offers the pause button (and the back action "level") while a level is being played
// and asks for the pause menu when it is pressed.

#include <string>

#include "game/core/Mediator.h"
#include "game/ui/PauseButtonView.h"

namespace lw {

class PauseButtonMediator final : public Mediator {
public:
    static constexpr const char* BACK_BUTTON_ACTION_ID = "level";

    void OnRegister() override;
    void OnRemove() override;

    void OnStartLevel();
    void OnStopLevel();
    void OnPauseMenuClosed();
    void HandleLevelFadeOut();
    void HandleLevelFadeOutCancel();
    void HandleLevelEndReached();
    void OnPauseButton();

    bool acceptingInput() const { return _acceptingInput; }

private:
    PauseButtonView& view() const { return ViewAs<PauseButtonView>(); }
    void Offer();
    void Withdraw();

    bool _acceptingInput = false;
    EventHandle _press = 0;
};

} // namespace lw
