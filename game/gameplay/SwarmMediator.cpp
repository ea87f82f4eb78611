/*
 * Swarm view events arrive here and leave as game events or as changes to the game and user state.
 * Light running out and a wisp being pulled in can overlap, so a counter of recent pulls decides
 * whether the attempt ends at once or after a delay, and a collection during that delay calls the
 * ending off. Newly recorded hidden and special wisps also trigger a save and an achievement
 * check.
 */
#include "game/gameplay/SwarmMediator.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/core/ServiceInterfaces.h"
#include "game/gameplay/SwarmView.h"
#include "game/state/ConfigService.h"
#include "game/state/Game.h"
#include "game/state/UserState.h"

namespace lw {

namespace {

// Used for log text only; the return after the switch covers values outside the enumerators.
const char* WispTypeName(CollectedWispType type) {
    switch (type) {
    case CollectedWispType::None:
        return "None";
    case CollectedWispType::Standard:
        return "Standard";
    case CollectedWispType::Hidden:
        return "Hidden";
    case CollectedWispType::Special:
        return "Special";
    }
    return "None";
}

} // namespace

SwarmView& SwarmMediator::view() const {
    return ViewAs<SwarmView>();
}

void SwarmMediator::OnRegister() {
    SwarmView& v = view();
    _ranOut = v.onLightRanOut.Subscribe([this] { HandleLightRanOut(); });
    _prepare = v.onPrepareToCollectWisp.Subscribe([this] { HandlePrepareToCollectWisp(); });
    _low = v.onLightLow.Subscribe([this](float remaining) { HandleLightLow(remaining); });
    _collect = v.onCollectWisp.Subscribe([this](CollectedWispType t, const std::string& id) { OnCollectWisp(t, id); });
}

void SwarmMediator::OnRemove() {
    // Delayed callbacks hold their own share of this token, so they can still read it after the
    // mediator is gone and must do so before touching a member.
    _life->alive = false;
    SwarmView& v = view();
    v.onLightRanOut.Unsubscribe(_ranOut);
    v.onPrepareToCollectWisp.Unsubscribe(_prepare);
    v.onLightLow.Unsubscribe(_low);
    v.onCollectWisp.Unsubscribe(_collect);
}

void SwarmMediator::HandlePrepareToCollectWisp() {
    Log::Info("[SwarmMediator::HandlePrepareToCollectWisp] Prepare to collect wisp _delayEndGameCounter={0}",
              _delayEndGameCounter);
    // Counts pulls begun within the last 0.8 seconds. Pulls at 0 and 0.3 s keep it above zero
    // until about 1.1 s, when the second callback takes its one off.
    ++_delayEndGameCounter;
    // Owned by the view, so it ends with the level scene.
    ExecuteDelayed(view(), DelayEndGameDuration, [this, life = _life] {
        if (life->alive) --_delayEndGameCounter;
    });
}

void SwarmMediator::HandleLightLow(float remaining) {
    Dispatch(EventId::LEVEL_FADE_OUT, remaining);
}

void SwarmMediator::HandleLightRanOut() {
    if (_delayEndGameCounter <= 0) {
        EndGame();
        return;
    }
    // The wait is a full 0.8 seconds from the light running out, not the rest of the pull's own
    // delay: a pull at 0 s and darkness at 0.5 s lead to a check at about 1.3 s.
    ExecuteDelayed(view(), DelayEndGameDuration, [this, life = _life] {
        if (life->alive && !_cancelEndGame) EndGame();
    });
}

void SwarmMediator::EndGame() {
    // Pending light-out checks may still call in after the attempt ended; the first one wins.
    if (view().IsStopped()) return;
    view().StopWisps();
    Dispatch(EventId::LEVEL_FAILED);
}

void SwarmMediator::OnCollectWisp(CollectedWispType type, const std::string& id) {
    // A wisp without an id neither cancels the fade nor holds off the end of the attempt.
    if (id.empty()) {
        Log::Info("[SwarmMediator::OnCollectWisp] Collected type={0} with empty id", WispTypeName(type));
        return;
    }
    Dispatch(EventId::LEVEL_FADE_OUT_CANCEL);
    // Set before the duplicate check below, so an already recorded wisp also stops a waiting
    // light-out check.
    _cancelEndGame = true;
    Log::Info("[SwarmMediator::OnCollectWisp] Collected type={0} id={1}", WispTypeName(type), id);
    Game& game = Get<Game>();
    game.lastWispTypeCollected = type;

    if (type == CollectedWispType::Hidden || type == CollectedWispType::Special) {
        UserState& user = Get<UserState>();
        if (!user.currentLevel) {
            // Without a current level there is no record to keep it in; an entry under no id would be stored.
            Log::Warning("[SwarmMediator::OnCollectWisp] No current level to record type={0} id={1}",
                         WispTypeName(type), id);
            return;
        }
        // Hidden and special ids share this one list, so within a level they must differ from each
        // other to be counted separately.
        auto& collected = user.progress.GetLevel(user.currentLevel->id).specialWispsCollected;
        for (const std::string& known : collected) {
            if (known == id) {
                Log::Warning("[SwarmMediator::OnCollectWisp] Duplicated collected type={0} id={1}", WispTypeName(type),
                             id);
                return;
            }
        }
        collected.push_back(id);
        // The id is added first, so whoever handles the save or the progress update finds it
        // already in the list.
        Dispatch(EventId::SAVE_USER_STATE);
        Dispatch(EventId::LEVEL_PROGRESS_UPDATED);
        CheckCollectionAchievements();
    } else if (type == CollectedWispType::Standard) {
        game.standardWispsCollectedHistory.push_back(id);
    }
}

const char* SwarmMediator::CollectionAchievementFor(int total) {
    // Searched from the highest tier down: a total of 20 misses 100 and meets 15, giving
    // "lw_collect_15"; 0 meets none and gives null.
    for (int i = 3; i >= 0; --i)
        if (total >= COLLECTION_TIERS[i]) return COLLECTION_ACHIEVEMENT_IDS[i];
    return nullptr;
}

void SwarmMediator::CheckCollectionAchievements() {
    const int total = Get<UserState>().progress.AmountObjectivesCollected();
    const char* id = CollectionAchievementFor(total);
    if (!id) return;
    // Without an achievements service (a build or test without one) the tier is simply not reported.
    IAchievementsService* achievements = TryGet<IAchievementsService>();
    if (!achievements) return;
    std::string serviceId = id;
    if (auto* config = TryGet<ConfigService>())
        for (int i = 0; i < 4; ++i)
            if (serviceId == COLLECTION_ACHIEVEMENT_IDS[i]) serviceId = config->GetGlobalString(COLLECTION_CONFIG_IDS[i], id);
    // Reported again for each newly recorded wisp, not just on crossing a tier: totals 5 and 6
    // both unlock the second one. Without a ConfigService the built-in identifier is sent.
    achievements->UnlockAchievement(serviceId);
}

} // namespace lw
