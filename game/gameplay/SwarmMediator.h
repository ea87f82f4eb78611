#pragma once
// Connects the swarm to the game: records collected wisps (special ones in the saved progress at once,
// standard ones in the attempt's history for the adaptive difficulty), passes the low-light warning on, and
// ends the attempt with LEVEL_FAILED when the light runs out, giving a wisp that is being pulled in 0.8
// seconds to arrive first.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Life.h"
#include "game/core/Mediator.h"
#include "game/state/CollectedWispType.h"

namespace lw {

class SwarmView;
class UserState;
struct Game;
class IAchievementsService;

class SwarmMediator final : public Mediator {
public:
    static constexpr float DelayEndGameDuration = 0.8f;
    /// Totals of special wisps over all levels that earn the collection achievements, lowest first.
    static constexpr int COLLECTION_TIERS[4] = {1, 5, 15, 100};
    /// The game service's identifiers of those achievements, in the same order.
    static constexpr const char* COLLECTION_ACHIEVEMENT_IDS[4] = {"lw_collect_1", "lw_collect_5", "lw_collect_15",
                                                                   "lw_collect_100"};
    /// Where the global configuration keeps the game service's identifiers, in the same order.
    static constexpr const char* COLLECTION_CONFIG_IDS[4] = {"achievement.collect1", "achievement.collect5",
                                                             "achievement.collect15", "achievement.collect100"};

    void OnRegister() override;
    void OnRemove() override;

    void HandleLightRanOut();
    void HandlePrepareToCollectWisp();
    void HandleLightLow(float remaining);
    void OnCollectWisp(CollectedWispType type, const std::string& id);

    /// The collection achievement a total of special wisps reaches, or null below the first tier.
    static const char* CollectionAchievementFor(int total);

    int DelayEndGameCounter() const { return _delayEndGameCounter; }
    bool CancelEndGame() const { return _cancelEndGame; }

private:
    SwarmView& view() const;
    void EndGame();
    void CheckCollectionAchievements();

    bool _cancelEndGame = false;
    int _delayEndGameCounter = 0;
    EventHandle _ranOut = 0, _prepare = 0, _low = 0, _collect = 0;
    /// Delayed checks run on the view; they skip themselves once this mediator is gone.
    std::shared_ptr<LifeToken> _life = std::make_shared<LifeToken>();
};

} // namespace lw
