/*
 * Ties one level button on the world map to the player's progress: registration subscribes to the
 * view's click, then fills the view from the level's config and progress record. A click runs the
 * other way, storing the chosen level in UserState before LOAD_LEVEL is dispatched. The
 * _subscribed flag, shared by registration, click and removal, keeps the handle from being
 * unsubscribed twice.
 */
#include "game/ui/WorldmapButtonMediator.h"

#include "engine/core/Log.h"
#include "game/audio/AudioId.h"
#include "game/audio/AudioService.h"
#include "game/core/Singleton.h"
#include "game/state/LevelConfig.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "game/ui/WorldmapButtonView.h"

namespace lw {

namespace {

// Tries the injector first, then the singleton; with neither, the click is silent.
void PlayClick(Injector& injector) {
    AudioService* audio = injector.TryGet<AudioService>();
    if (!audio && Singleton::Has<AudioService>()) audio = &Singleton::Get<AudioService>();
    if (audio) audio->PlayEffect(AudioId::UIButtonClickedStandard);
}

} // namespace

WorldmapButtonView& WorldmapButtonMediator::view() const {
    return ViewAs<WorldmapButtonView>();
}

void WorldmapButtonMediator::OnRegister() {
    _clickHandle = view().onClick.Subscribe([this](int32_t n) { OnClick(n); });
    _subscribed = true;
    OnInit();
}

void WorldmapButtonMediator::OnRemove() {
    if (_subscribed) view().onClick.Unsubscribe(_clickHandle);
    _subscribed = false;
}

void WorldmapButtonMediator::OnInit() {
    WorldmapButtonView& v = view();
    UserState& user = Get<UserState>();
    const LevelConfig* config = Get<WorldConfigService>().GetLevelByNumber(v.levelNumber);
    UserState::Progress::Level* record = nullptr;
    if (config) {
        v.levelId = config->id;
        record = &user.progress.GetLevel(config->id);
    } else {
        v.levelId.reset();
    }
    const bool unlocked = record && record->unlocked;
    const bool started = record && record->started;
    const bool finished = record && record->finished;
    // Level 1 is active even with no unlocked record, while level 2 in the same state stays
    // inactive.
    const bool buttonActive = unlocked || v.levelNumber == 1;
    v.Setup(buttonActive, record, user.progress.HasObjectivesCollected());
    // Past this point record is non-null and levelId is set, because unlocked can only be true
    // with a record.
    if (!unlocked || started || finished) return;
    Log::Info("[WorlmapButtonMediator] levelId={0} buttonActive={1} showUnlock={2} isStarted={3} isFinished={4}",
              *v.levelId, buttonActive, true, started, finished);
    if (Get<UIState>().showWorldmapUnlockAnimation && !record->unlockedAnimationPlayed) {
        v.ShowUnlock();
        // Remembered in the progress record, so the next OnInit highlights the button instead of
        // repeating the unlock.
        record->unlockedAnimationPlayed = true;
    } else {
        v.ShowHighlight();
    }
}

void WorldmapButtonMediator::OnClick(int32_t levelNumber) {
    // Unsubscribing first makes the button one-shot: further clicks are ignored until OnRegister
    // runs again.
    if (_subscribed) view().onClick.Unsubscribe(_clickHandle);
    _subscribed = false;
    PlayClick(*injector);
    const LevelConfig* config = Get<WorldConfigService>().GetLevelByNumber(levelNumber);
    // A number without a config still loads, using the placeholder level.
    Get<UserState>().currentLevel = config ? *config : LevelConfig::Placeholder();
    Dispatch(EventId::LOAD_LEVEL);
}

} // namespace lw
