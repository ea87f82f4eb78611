/*
 * Runs the home screen: it picks the level for start, opens settings or the world map, and quits
 * on the back button. OnRegister marks the screen as shown, unlocks items after the first visit
 * and lifts the transition cover. The buttons mostly set shared state in UserState or UIState and
 * then dispatch an event that others act on.
 */
#include "game/ui/HomeMediator.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/UISounds.h"
#include "game/flow/SceneNames.h"
#include "game/state/ProgressMarkerId.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "game/ui/SettingsView.h"

namespace lw {

// Returns a level id, not a number. The last match in map order wins: with the first level
// finished, the second unlocked and the third untouched, it gives the second. With no match it
// falls back to level number 1, or to an empty string if there is none.
std::string HomeMediator::GetHighestLevelNumber(const UserState& user, const WorldConfigService& worldmap) {
    std::string result;
    if (const LevelConfig* first = worldmap.GetLevelByNumber(1)) result = first->id;
    for (const LevelConfig& level : worldmap.GetWorldMap()) {
        if (level.id == "credits") continue;
        const UserState::Progress::Level* p = user.progress.FindLevel(level.id);
        if (p && ((p->finished && p->started) || p->unlocked)) result = level.id;
    }
    return result;
}

void HomeMediator::OnRegister() {
    UIScreenMediator::OnRegister();
    auto& ui = Get<UIState>();
    ui.currentScene = SceneNames::Home;
    _start = homeView().onStart.Subscribe([this] { OnStart(); });
    _settings = homeView().onSettings.Subscribe([this] { OnSettings(); });
    _worldmap = homeView().onWorldmap.Subscribe([this] { OnWorldmap(); });

    auto& user = Get<UserState>();
    // Read before the marker is added below, so the locked items stay hidden throughout the first
    // visit and show from the next one on.
    const bool visited = user.HasProgressMarker(ProgressMarkerId::HOME_SCREEN_VISITED);
    for (auto& item : homeView().tutorialLockedItems)
        if (Object* o = item.Get()) o->SetActive(visited);
    if (!visited) {
        user.AddProgressMarker(ProgressMarkerId::HOME_SCREEN_VISITED);
        Dispatch(EventId::SAVE_USER_STATE);
    }

    ui.AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this] { LeaveApplication(); });
    // The settings screen hides the home screen while it is open; home comes back when settings closes.
    AddContextListener(EventId::UI_SCREENS_HIDE, [this](const GameEvent& e) {
        WithIdsDo(e, [this](const std::vector<UIScreenId>& ids) {
            // Home returns only when the settings screen is among the hidden ones and its own
            // state allows showing.
            for (UIScreenId id : ids)
                if (id == UIScreenId::Settings && In(_canShowState, _state) && _state != State::None) Show();
        });
    });
    _acceptingInput = true;
    _state = State::Shown;
    Dispatch(EventId::UI_TRANSITION_HIDE);
}

void HomeMediator::OnRemove() {
    homeView().onStart.Unsubscribe(_start);
    homeView().onSettings.Unsubscribe(_settings);
    homeView().onWorldmap.Unsubscribe(_worldmap);
    // The action captures this mediator, so it must not outlive it.
    if (auto* ui = TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    UIScreenMediator::OnRemove();
}

void HomeMediator::OnShown() {
    UIScreenMediator::OnShown();
    _acceptingInput = true;
}

void HomeMediator::OnStart() {
    // One level switch per visit, however often start is pressed while the cover comes up.
    if (_levelRequested) return;
    _levelRequested = true;
    auto& user = Get<UserState>();
    auto& worldmap = Get<WorldConfigService>();
    // If no level has that id, currentLevel keeps its value and the load is still requested.
    if (const LevelConfig* level = worldmap.GetLevelById(GetHighestLevelNumber(user, worldmap))) user.currentLevel = *level;
    Dispatch(EventId::LOAD_LEVEL);
}

void HomeMediator::OnSettings() {
    if (!acceptingHomeInput()) return;
    PlayClick();
    // Home makes room for the settings screen (and comes back when it closes). While no loaded scene holds
    // the settings screen nothing would answer, so home stays up.
    if (Engine::Get().FindObjectOfType<SettingsView>(true)) {
        Hide();
    } else {
        Log::Info("[HomeMediator::OnSettings] No settings screen is loaded; nothing opens");
    }
    // Sent in both cases, after home has begun to hide if it is going to.
    Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::Settings});
}

void HomeMediator::OnWorldmap() {
    PlayClick();
    auto& ui = Get<UIState>();
    // Both flags are cleared before the dispatch, so the map opened from here finds neither
    // autoplay nor an unlock animation requested.
    ui.autoPlayWorldmap = false;
    ui.showWorldmapUnlockAnimation = false;
    Dispatch(EventId::SHOW_WORLDMAP);
}

void HomeMediator::LeaveApplication() {
    Log::Info("[HomeMediator::LeaveApplication] Quitting");
    Engine::Get().RequestQuit();
}

} // namespace lw
