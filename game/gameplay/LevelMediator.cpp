/*
 * Runs one attempt at a level, from registration to removal. Registration prepares the scene from
 * saved state and configuration, reports the load and announces the start; the view's start event
 * later marks the moment play begins. Game carries data between attempts: the wisps collected last
 * time decide which ones are boosted now, and that history is then emptied. Delayed work runs as
 * routines on the view, and their ids are kept so that removal can stop them.
 */
#include "game/gameplay/LevelMediator.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/audio/AudioService.h"
#include "game/audio/BackgroundMusicService.h"
#include "game/core/Singleton.h"
#include "game/gameplay/CollectSpot.h"
#include "game/state/Configuration.h"
#include "game/state/Game.h"
#include "game/state/UserState.h"

namespace lw {

namespace {

// Both arguments are taken by value so that they live in the coroutine's frame; a reference to the
// caller's function could dangle after the wait.
Routine DelayedCall(float seconds, std::function<void()> fn) {
    co_await WaitSeconds(seconds);
    fn();
}

} // namespace

void LevelMediator::OnRegister() {
    _startHandle = view().onStartLevel.Subscribe([this] { OnStartLevel(); });
    // Set-up must come before StartLevel, whose events tell the rest of the game that the level is
    // running.
    SetUpLevel();
    TrackFunnelLevelLoaded();
    StartLevel();
}

void LevelMediator::OnRemove() {
    // The pending calls capture this mediator, so they are stopped before it goes away.
    for (RoutineId id : _delayed)
        view().StopRoutine(id);
    _delayed.clear();
    if (AudioService* audio = Audio()) audio->CancelAllEffects();
    view().onStartLevel.Unsubscribe(_startHandle);
    Dispatch(EventId::STOP_LEVEL);
}

void LevelMediator::Delay(float seconds, std::function<void()> fn) {
    // Ids of calls that have already run stay in the list until OnRemove clears it.
    _delayed.push_back(view().StartRoutine(DelayedCall(seconds, std::move(fn))));
}

void LevelMediator::SetUpLevel() {
    UserState& user = Get<UserState>();
    Game& game = Get<Game>();
    const Configuration& configuration = Get<Configuration>();

    // Stays empty when no level is current, so no special wisp is held back.
    std::vector<std::string> preventSpawningIds;
    if (user.currentLevel) preventSpawningIds = user.progress.GetLevel(user.currentLevel->id).specialWispsCollected;
    // Read before the history is emptied below.
    const LevelView::SuperchargeMap superchargeDataMap = GetSuperchargeData();

    // Explorer mode gets the largest float as its light time, which in practice never runs out.
    const float duration = game.explorerMode ? std::numeric_limits<float>::max() : game.lightDuration;
    view().SetLightTime(duration);

    LevelView::CollectSpotSettings settings;
    settings.lightStrength = configuration.settings.collectibleWispsLightStrength;
    settings.attractionRadius = configuration.settings.collectSpotAttractionRadius;
    settings.attractionAggressivity = configuration.settings.collectSpotAttractionAgressivity;
    // The two pointers refer to locals of this method, so they are valid only until it returns.
    view().Init(settings, game.lastRespawnSpotId, &preventSpawningIds, &superchargeDataMap);

    // Updated only after GetSuperchargeData has compared the old value with the history; done
    // earlier, the two would always match. An attempt without any wisp keeps the previous id.
    if (!game.standardWispsCollectedHistory.empty()) game.lastWispReachedId = game.standardWispsCollectedHistory.back();
    game.standardWispsCollectedHistory.clear();
    // Every wisp of the level may join this attempt; the history is not grown during play.
    game.standardWispsCollectedHistory.reserve(Engine::Get().FindObjectsOfType<CollectSpot>().size());
}

// Chooses the wisps to boost after failed attempts. An empty map means no boost, as when the
// feature is off or nothing was collected. With a minimum of 3 retries and a guaranteed count of
// 5, the third retry boosts only if the last two recorded ends were the same wisp, while the fifth
// boosts regardless.
LevelView::SuperchargeMap LevelMediator::GetSuperchargeData() {
    LevelView::SuperchargeMap map;
    const Configuration& configuration = Get<Configuration>();
    const auto& ad = configuration.adaptiveDifficulty;
    if (!ad.useAdaptiveDifficulty) return map;

    const Game& game = Get<Game>();
    const int retries = game.amountLevelRetries;
    const std::vector<std::string>& history = game.standardWispsCollectedHistory;
    const int n = static_cast<int>(history.size());

    const bool hasCollectionHistory = n > 0;
    const bool hasEnoughRetries = retries >= ad.minimumAmountRetries;
    const bool hasEnoughRetriesForGuaranteedAD = retries >= ad.minimumAmountRetriesGuaranteed;
    const bool failedAtSameSpot = n > 0 && game.lastWispReachedId && history.back() == *game.lastWispReachedId;
    // A minimum below 2 lifts the same-wisp condition, so any collection history is enough.
    const bool shouldAdaptDifficultyAfterFirstFailure = ad.minimumAmountRetries < 2;

    Log::Info("game.amountLevelRetries={0} configuration.adaptiveDifficulty.minimumAmountRetries={1}", retries,
              ad.minimumAmountRetries);
    Log::Info("hasCollectionHistory={0} hasEnoughRetries={1} hasEnoughRetriesForGuaranteedAD={2} failedAtSameSpot={3} "
              "shouldAdaptDifficultyAfterFirstFailure={4}",
              hasCollectionHistory, hasEnoughRetries, hasEnoughRetriesForGuaranteedAD, failedAtSameSpot,
              shouldAdaptDifficultyAfterFirstFailure);

    if (!hasCollectionHistory) return map;
    if (!(hasEnoughRetriesForGuaranteedAD || (hasEnoughRetries && failedAtSameSpot) ||
          shouldAdaptDifficultyAfterFirstFailure))
        return map;

    // Grows with each retry up to the cap: strength 1, increment 0.5 and 3 retries give 2.5, which
    // a cap of 2 cuts to 2.
    const float charge = Clamp(configuration.settings.collectibleWispsLightStrength +
                                   ad.lightBoostIncrement * static_cast<float>(retries),
                               0.0f, ad.maximumTotalRecharge);
    for (int i = 0; i < ad.amountWispsToBoost && i < n; ++i) {
        // Walks back from the newest entry: with three entries and two to boost, it takes indexes
        // 2 and 1. A repeated id fills the same map entry, so fewer wisps may be boosted.
        const std::string& id = history[static_cast<size_t>(n - 1 - i)];
        map[id] = LevelView::SuperchargeData{id, charge, charge};
    }
    return map;
}

void LevelMediator::StartLevel() {
    CheckForVoiceOver();
    Dispatch(EventId::START_LEVEL);
    Dispatch(EventId::UI_TRANSITION_HIDE);
    BackgroundMusicService* music = TryGet<BackgroundMusicService>();
    // The context's binding comes first, with the global singleton as the fallback.
    if (!music && Singleton::Has<BackgroundMusicService>()) music = &Singleton::Get<BackgroundMusicService>();
    if (music) music->Resume();
    // The start trigger stays off for this delay, so the level's start is announced before the
    // trigger can act.
    Delay(START_TRIGGER_DELAY, [this] { view().ActivateStartTrigger(); });
}

void LevelMediator::OnStartLevel() {
    Dispatch(EventId::LEVEL_STARTED);
    TrackFunnelLevelStart();
}

void LevelMediator::CheckForVoiceOver() {
    // A stored respawn spot means the player is continuing within the level, so the intro voice is
    // left out.
    if (Get<Game>().lastRespawnSpotId) return;
    const UserState& user = Get<UserState>();
    if (!user.currentLevel) return;
    const AudioId audioId = GetLevelIntroVoiceOverAudioId(user.currentLevel->id);
    if (audioId == AudioId::None) return;
    // Read now, as the level starts, rather than in the middle of the first seconds of flight.
    if (AudioService* audio = Audio()) audio->PreloadEffect(audioId);
    Delay(VOICE_OVER_DELAY, [this, audioId] {
        // The service is looked up again when the delay ends, so no pointer is held across the
        // wait.
        if (AudioService* audio = Audio()) audio->PlayEffect(audioId);
    });
}

AudioId LevelMediator::GetLevelIntroVoiceOverAudioId(const std::string& levelId) {
    if (levelId == "w01_01") return AudioId::VoiceOverIntroWorld1;
    if (levelId == "w02_01") return AudioId::VoiceOverIntroWorld2;
    if (levelId == "w03_01") return AudioId::VoiceOverIntroWorld3;
    if (levelId == "w04_01") return AudioId::VoiceOverIntroWorld4;
    // Levels not listed above have no intro voice, and the caller stops at None.
    return AudioId::None;
}

AudioService* LevelMediator::Audio() {
    if (AudioService* audio = TryGet<AudioService>()) return audio;
    return Singleton::Has<AudioService>() ? &Singleton::Get<AudioService>() : nullptr;
}

int LevelMediator::LevelNumber() {
    const UserState& user = Get<UserState>();
    // The stored index counts from zero, so the first level gives 1; with no current level the
    // result is also 1.
    return (user.currentLevel ? user.currentLevel->index : 0) + 1;
}

void LevelMediator::TrackFunnelLevelLoaded() {
    const int k = LevelNumber();
    // Each level has its own block of ten step numbers: level 7 reports 70 when loaded and 71 when
    // started, which keeps the steps in order across levels.
    Dispatch(EventId::TRACK_FUNNEL_STEP, FunnelStep{Format("LevelLoaded{0:D2}", k), 10 * k});
}

void LevelMediator::TrackFunnelLevelStart() {
    // Computed afresh from the current level, so it matches the loaded step as long as that level
    // has not changed in between.
    const int k = LevelNumber();
    Dispatch(EventId::TRACK_FUNNEL_STEP, FunnelStep{Format("LevelStart{0:D2}", k), 10 * k + 1});
}

} // namespace lw
