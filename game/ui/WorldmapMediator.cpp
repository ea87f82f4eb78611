/*
 * Connects the map view to the saved progress and the level configuration. On registering it finds
 * the furthest level, lets the view collect its buttons, then sets the stars and, for a new level,
 * the unlock. Autoplay picks a level and dispatches LOAD_LEVEL, which comes back to
 * HandleLoadLevel. Leaving by either way sets _leaving, after which autoplay and home do nothing.
 */
#include "game/ui/WorldmapMediator.h"

#include "engine/core/Log.h"
#include "game/audio/AudioId.h"
#include "game/audio/AudioService.h"
#include "game/core/Singleton.h"
#include "game/flow/SceneNames.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "game/ui/WorldmapView.h"

namespace lw {

WorldmapView& WorldmapMediator::view() const {
    return ViewAs<WorldmapView>();
}

void WorldmapMediator::OnRegister() {
    _autoplayHandle = view().onAutoplay.Subscribe([this] { OnAutoplay(); });
    _homeHandle = view().onHome.Subscribe([this] { OnHome(); });
    Get<UIState>().AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this] { OnHome(); });
    AddContextListener(EventId::LOAD_LEVEL, [this] { HandleLoadLevel(); });

    _highestLevelId = GetHighestLevelId();
    const int world = WorldToShow();
    Log::Info("[WorldmapMediator::OnRegister] _highestLevelId={0} world={1}", _highestLevelId, world);
    // Init must come first: SetStars and AnimateUnlock search the button list it fills.
    view().Init(_highestLevelId, Get<UIState>().autoPlayWorldmap, world);
    view().SetStars(_highestLevelId);
    // Unlocked but not started means new; once the level has been started, later visits skip the
    // reveal.
    if (const auto* record = Get<UserState>().progress.FindLevel(_highestLevelId);
        record && record->unlocked && !record->started)
        view().AnimateUnlock(_highestLevelId);
    Dispatch(EventId::UI_TRANSITION_HIDE);
}

void WorldmapMediator::OnRemove() {
    view().onAutoplay.Unsubscribe(_autoplayHandle);
    view().onHome.Unsubscribe(_homeHandle);
    // A map that goes without its home button (a level was started) leaves no back action behind.
    Get<UIState>().RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
}

int WorldmapMediator::WorldToShow() {
    const UserState& user = Get<UserState>();
    if (!user.currentLevel) return 1;
    const WorldConfigService& worlds = Get<WorldConfigService>();
    // The next level may lie in another world: after the last level of world 1 the map opens on
    // world 2. A next id without a configured level falls back to the current world.
    if (user.currentLevel->next)
        if (const LevelConfig* next = worlds.GetLevelById(*user.currentLevel->next)) return next->world;
    return user.currentLevel->world;
}

std::string WorldmapMediator::GetHighestLevelId() {
    std::string highest;
    UserState& user = Get<UserState>();
    for (const LevelConfig& level : Get<WorldConfigService>().GetWorldMap()) {
        const UserState::Progress::Level& record = user.progress.GetLevel(level.id);
        // Gaps do not stop the search: with levels 1, 2 and 4 reached, the result is level 4.
        if (record.started || record.unlocked) highest = level.id;
    }
    return highest;
}

void WorldmapMediator::OnAutoplay() {
    if (_leaving) return;
    _highestLevelId = GetHighestLevelId();
    const LevelConfig* level = Get<WorldConfigService>().GetLevelById(_highestLevelId);
    // Without a configured level the placeholder is stored, so the level played before is not
    // started again.
    Get<UserState>().currentLevel = level ? *level : LevelConfig::Placeholder();
    Dispatch(EventId::LOAD_LEVEL);
}

void WorldmapMediator::OnHome() {
    if (_leaving) return;
    _leaving = true;
    Get<UIState>().RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    AudioService* audio = TryGet<AudioService>();
    // Falls back to the shared audio service; with neither present the map still leaves, without a
    // sound.
    if (!audio && Singleton::Has<AudioService>()) audio = &Singleton::Get<AudioService>();
    if (audio) audio->PlayEffect(AudioId::UIButtonClickedStandard);
    view().SwitchToScene(SceneNames::Home);
    view().SetCameraDrag(false);
}

void WorldmapMediator::HandleLoadLevel() {
    // Stops a pending autoplay or a home press from starting a second change of scene.
    _leaving = true;
    Get<UIState>().RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    view().SetCameraDrag(false);
    // One level starts: the other buttons take no more taps while the cover comes up.
    view().SetButtonsInteractable(false);
}

} // namespace lw
