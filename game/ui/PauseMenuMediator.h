#pragma once
// PauseMenuMediator: the pause menu (screen Pause). While it is open the back action "pause" closes it; every
// way out restores the time scale saved when it opened.

#include "game/ui/PauseMenuView.h"
#include "game/ui/UIScreenMediator.h"

namespace lw {

class PauseMenuMediator final : public UIScreenMediator {
public:
    static constexpr const char* BACK_BUTTON_ACTION_ID = "pause";
    static constexpr float MUSIC_STOP_TRANSITION = 1;

    UIScreenId screenId() const override { return UIScreenId::Pause; }
    void OnRegister() override;
    void OnRemove() override;
    void Show() override;
    void Hide() override;

    void OnClose();
    void OnRestart();
    void OnHome();
    void OnWorldmap();

private:
    PauseMenuView& pauseView() const { return ViewAs<PauseMenuView>(); }
    void RestoreTimescale();
    void StopMusic();

    EventHandle _close = 0, _restart = 0, _home = 0, _worldmap = 0;
};

} // namespace lw
