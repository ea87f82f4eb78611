/*
 * Connects the achievements view with the catalogue, the game service and the reporting queue.
 * OnRegister has the rows built and listens for the close button; Refresh works out the marks and
 * runs again on each Show, so newer unlocks appear. The close button and the back button share
 * OnClose; the back action is added by Show and taken away by Hide or OnRemove.
 */
#include "game/ui/AchievementsMediator.h"

#include <algorithm>

#include "engine/platform/LocalGameService.h"
#include "game/audio/AudioId.h"
#include "game/audio/AudioService.h"
#include "game/core/ServiceInterfaces.h"
#include "game/services/AchievementCatalog.h"
#include "game/services/AchievementsService.h"
#include "game/state/ConfigService.h"
#include "game/state/UIState.h"

namespace lw {

void AchievementsMediator::OnRegister() {
    UIScreenMediator::OnRegister();
    // Parallel lists: the same index must mean the same achievement in all three, because Build
    // reads them side by side.
    std::vector<std::string> serviceIds, configIds, icons;
    const ConfigService* config = TryGet<ConfigService>();
    for (const AchievementEntry& e : AchievementCatalog()) {
        serviceIds.push_back(AchievementServiceId(e, config));
        configIds.push_back(e.configId);
        icons.push_back(e.icon);
    }
    view().Build(serviceIds, configIds, icons);
    _close = view().onClose.Subscribe([this] { OnClose(); });
    Refresh();
}

void AchievementsMediator::OnRemove() {
    // Both callbacks capture this, so they are removed before the mediator goes away.
    view().onClose.Unsubscribe(_close);
    if (auto* ui = TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    UIScreenMediator::OnRemove();
}

void AchievementsMediator::Refresh() {
    auto* local = TryGet<LocalGameService>();
    auto* achievements = TryGet<AchievementsService>();
    for (const auto& row : view().Rows()) {
        // Either source is enough, and a missing service simply adds nothing. With neither, the
        // row is marked as not earned, which also clears an earlier mark.
        bool earned = local && local->IsUnlocked(row.serviceId);
        if (achievements)
            earned |= std::find(achievements->reportingQueue.begin(), achievements->reportingQueue.end(),
                                row.serviceId) != achievements->reportingQueue.end();
        view().SetEarned(row.serviceId, earned);
    }
}

void AchievementsMediator::Show() {
    Refresh();
    if (auto* ui = TryGet<UIState>()) ui->AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this] { OnClose(); });
    UIScreenMediator::Show();
    Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{UIScreenId::Menu});
}

void AchievementsMediator::Hide() {
    if (auto* ui = TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    UIScreenMediator::Hide();
}

void AchievementsMediator::OnClose() {
    // Input that arrives while the screen does not accept it is dropped, without a click sound or
    // another Hide.
    if (!acceptingInput()) return;
    // A cast of null gives null, so a missing service or another implementation just closes
    // silently.
    if (auto* audio = dynamic_cast<AudioService*>(TryGet<IAudioService>()))
        audio->PlayEffect(AudioId::UIButtonClickedStandard);
    Hide();
}

} // namespace lw
