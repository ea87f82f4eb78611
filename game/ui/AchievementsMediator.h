#pragma once
// AchievementsMediator: fills the achievements list from the catalogue and marks what the player has earned:
// unlocked on the game service, or earned and still waiting in the reporting queue for a sign-in.

#include "game/ui/AchievementsView.h"
#include "game/ui/UIScreenMediator.h"

namespace lw {

class AchievementsMediator final : public UIScreenMediator {
public:
    static constexpr const char* BACK_BUTTON_ACTION_ID = "achievements";

    UIScreenId screenId() const override { return UIScreenId::Achievements; }
    void OnRegister() override;
    void OnRemove() override;
    void Show() override;
    void Hide() override;
    /// Marks every row from the service and the queue.
    void Refresh();

private:
    AchievementsView& view() const { return ViewAs<AchievementsView>(); }
    void OnClose();
    EventHandle _close = 0;
};

} // namespace lw
