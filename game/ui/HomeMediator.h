#pragma once
// HomeMediator: the home screen (screen Home). Visible from the moment "04_Home" loads; start plays the furthest
// level the player can play, the world-map button opens the map, and the back action "home" leaves the game.

#include <string>

#include "game/ui/HomeView.h"
#include "game/ui/UIScreenMediator.h"

namespace lw {

class UserState;
class WorldConfigService;

class HomeMediator final : public UIScreenMediator {
public:
    static constexpr const char* BACK_BUTTON_ACTION_ID = "home";

    UIScreenId screenId() const override { return UIScreenId::Home; }
    void OnRegister() override;
    void OnRemove() override;
    void OnShown() override;
    bool acceptingHomeInput() const { return acceptingInput() && _acceptingInput; }

    void OnStart();
    void OnSettings();
    void OnWorldmap();
    void LeaveApplication();

    /// The id of the furthest level the player can play: the last configured level (credits aside) that is
    /// unlocked or both started and finished; level 1 when there is none.
    static std::string GetHighestLevelNumber(const UserState& user, const WorldConfigService& worldmap);

private:
    HomeView& homeView() const { return ViewAs<HomeView>(); }

    bool _acceptingInput = false;
    bool _levelRequested = false;
    EventHandle _start = 0, _settings = 0, _worldmap = 0;
};

} // namespace lw
