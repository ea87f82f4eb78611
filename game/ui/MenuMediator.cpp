/*
 * Carries out the side menu's entries: each press plays a click and then either dispatches an
 * event for another screen or level, or opens an outside link. The menu's back action lives from
 * Show to Hide, with OnRemove as a second place that clears it.
 */
#include "game/ui/MenuMediator.h"

#include <vector>

#include "engine/core/Log.h"
#include "game/audio/UISounds.h"
#include "game/core/GameContext.h"
#include "game/core/ServiceInterfaces.h"
#include "game/services/OutboundLink.h"
#include "game/state/ConfigService.h"
#include "game/state/UIState.h"

namespace lw {

void MenuMediator::OnRegister() {
    UIScreenMediator::OnRegister();
    MenuView& v = menuView();
    // Keeps each event's address beside its handle so that OnRemove can undo them all in one loop.
    // The events belong to the view, so the view must still exist at that point.
    auto on = [this](Event<>& e, void (MenuMediator::*fn)()) {
        _subscriptions.emplace_back(&e, e.Subscribe([this, fn] { (this->*fn)(); }));
    };
    on(v.onSettings, &MenuMediator::OnSettings);
    on(v.onMap, &MenuMediator::OnMap);
    on(v.onLanguage, &MenuMediator::OnLanguage);
    on(v.onMoreApps, &MenuMediator::OnMoreApps);
    on(v.onSoundtrack, &MenuMediator::OnSoundtrack);
    on(v.onCredits, &MenuMediator::OnCredits);
    on(v.onAchievements, &MenuMediator::OnAchievements);
}

void MenuMediator::OnRemove() {
    for (auto& [event, handle] : _subscriptions) event->Unsubscribe(handle);
    _subscriptions.clear();
    if (auto* ui = TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    UIScreenMediator::OnRemove();
}

void MenuMediator::Show() {
    auto& ui = Get<UIState>();
    // Removing first means that a second Show without a Hide between them leaves one back action,
    // not two.
    ui.RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    // Closes the menu through the event and not by calling Hide directly, so other listeners of
    // UI_SCREENS_HIDE, such as the menu button's mediator, hear of it too.
    ui.AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this] {
        Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{UIScreenId::Menu});
    });
    UIScreenMediator::Show();
}

void MenuMediator::Hide() {
    Get<UIState>().RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    UIScreenMediator::Hide();
}

void MenuMediator::OnSettings() {
    PlayClick();
    Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::Settings});
}

void MenuMediator::OnMap() {
    PlayClick();
    Dispatch(EventId::SHOW_WORLDMAP);
}

void MenuMediator::OnLanguage() {
    PlayClick();
    Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::Languages});
}

void MenuMediator::OnMoreApps() {
    PlayClick();
    OutboundLink::Open(*context, "url.developerPage");
    // Sent as soon as the link call returns, without looking at its outcome, so the menu is asked
    // to close either way.
    Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{UIScreenId::Menu});
}

void MenuMediator::OnSoundtrack() {
    // The achievement depends on the press alone and is asked for before the link is opened.
    // Without the service, the config or a configured id it is skipped, and the link is opened all
    // the same.
    if (auto* achievements = TryGet<IAchievementsService>()) {
        auto* config = TryGet<ConfigService>();
        const std::string id = config ? config->GetGlobalString("achievement.soundtrack", "") : std::string();
        if (!id.empty()) achievements->UnlockAchievement(id);
    }
    PlayClick();
    OutboundLink::Open(*context, "url.soundtrack");
}

void MenuMediator::OnAchievements() {
    PlayClick();
    Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::Achievements});
}

void MenuMediator::OnCredits() {
    PlayClick();
    Dispatch(EventId::LOAD_CREDITS_LEVEL);
}

} // namespace lw
