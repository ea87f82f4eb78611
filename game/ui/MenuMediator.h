#pragma once
// MenuMediator: the side menu (screen Menu). While it is open the back action "menu" closes it. More apps and
// the soundtrack leave the game, so both go through the parental gate.

#include "game/ui/MenuView.h"
#include "game/ui/UIScreenMediator.h"

namespace lw {

class MenuMediator final : public UIScreenMediator {
public:
    static constexpr const char* BACK_BUTTON_ACTION_ID = "menu";

    UIScreenId screenId() const override { return UIScreenId::Menu; }
    void OnRegister() override;
    void OnRemove() override;
    void Show() override;
    void Hide() override;

    void OnSettings();
    void OnMap();
    void OnLanguage();
    void OnMoreApps();
    void OnSoundtrack();
    void OnCredits();
    void OnAchievements();

private:
    MenuView& menuView() const { return ViewAs<MenuView>(); }
    std::vector<std::pair<Event<>*, EventHandle>> _subscriptions;
};

} // namespace lw
