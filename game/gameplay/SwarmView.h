#pragma once
// The swarm: the wisps that follow the guide for the rest of the attempt, in order of joining. It also watches
// the light reserve every physics step: the guide flickers below a quarter of the light, the level is told once
// when less than 15 % is left, the wisps' centres dim with the light, and the light running out is passed on.
// Its sounds: a chime for every wisp gathered, climbing through gatherSounds while wisps come in quick
// succession (within gatherSeriesGap seconds of each other; past the top it starts over) and starting low
// again after a pause; a brighter one for a special wisp; a soft call when the light runs low and a sigh
// when it goes out.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Life.h"
#include "engine/core/Ref.h"
#include "game/core/View.h"
#include "game/gameplay/GuideView.h"
#include "game/state/CollectedWispType.h"
#include "game/world/LightController.h"

namespace lw {

class CollectableWisp;
class SwarmWisp;

class SwarmView final : public View {
    LW_COMPONENT(SwarmView)
public:
    using CollectedWispType = lw::CollectedWispType;

    /// Below this fraction of the full light the guide flickers.
    static constexpr float lightTimeFractionFlickering = 0.25f;
    /// Below this fraction the level is told that the light is low.
    static constexpr float lightTimeFractionLow = 0.15f;

    Event<> onLightRanOut;
    Event<> onPrepareToCollectWisp;
    /// With the seconds of light left.
    Event<float> onLightLow;
    Event<CollectedWispType, const std::string&> onCollectWisp;

    Ref<lw::GuideView> guideView;
    Ref<lw::LightController> lightController;
    /// The swarm's wisps in order of joining; only ever appended to during an attempt.
    std::vector<Ref<Object>> wisps;

    std::vector<std::string> gatherSounds{"audio/effects/WispGathered_1", "audio/effects/WispGathered_2",
                                          "audio/effects/WispGathered_3", "audio/effects/WispGathered_4",
                                          "audio/effects/WispGathered_5"};
    float gatherSeriesGap = 5.0f;
    std::string specialGatherSound = "audio/effects/SpecialWispGathered";
    std::string lightLowSound = "audio/effects/LightLow";
    std::string lightOutSound = "audio/effects/LightOut";
    float soundVolume = 1.0f;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    /// Finds the scene's guide and light controller when the scene did not name them.
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;

    /// Starts the swarm with count fresh wisps around the guide.
    void SpawnInitialWisps(int count);
    /// Puts aside what the level's waiting wisps (and starting swarm wisps not yet started) need when they wake
    /// and join: room in the swarm's lists and pooled storage for their parts, so play allocates nothing then.
    void ReserveForWisps(size_t notStarted);
    /// Makes the object a swarm wisp: a child of the swarm, appended to wisps.
    void AddWisp(Object& wisp);
    /// The guide reached the collectable: recharge, join, report.
    void CollectWisp(CollectableWisp& collectable);
    /// A moving wisp is being pulled in.
    void PrepareCollectWisp(CollectableWisp& collectable);
    CollectedWispType GetWispType(const CollectableWisp& collectable) const;
    /// Ends the swarm's watch: no more per-step work, and the light stops draining and reporting.
    void StopWisps();

    bool IsStopped() const { return _stopped; }
    bool ShouldNotifyLow() const { return _shouldNotifyLow; }
    /// The index into gatherSounds the next gathered wisp plays.
    int NextGatherStep() const;
    /// Where every wisp of the swarm is, sorted by x, read once per physics step and shared by all of them
    /// (positions only change in the step itself, so the wisps' spacing need not walk each other's transforms).
    std::span<const Vec2> WispPositions();
    /// The place in WispPositions() of wisps[index] in this step's order, or -1 (gone, or the positions were read
    /// before it joined).
    int PositionSlot(size_t index) const {
        return index < _slots.size() ? _slots[index] : -1;
    }
    /// Counts the times WispPositions() was read afresh, so what is worked out from it can tell it is current.
    uint64_t PositionsBuild() const { return _positionsBuild; }

    /// What the wisps' spacing works out once per step for the whole swarm (kept here for SwarmSpacing).
    struct SpacingBatch {
        uint64_t build = 0;
        float spacing = 0;
        float separation = 0;
        /// The neighbours' push on the wisp at each place of WispPositions().
        std::vector<Vec2> pushes;
    };
    SpacingBatch& Spacing() { return _spacing; }

private:
    static constexpr float _spawnRadius = 0.5f;
    void FindMissingReferences();
    void SubscribeToLight();

    void PlayGatherSound(CollectedWispType type);

    bool _shouldNotifyLow = true;
    bool _lightOutHeard = false;
    int _gatherStep = -1;
    double _lastGather = -1e9;
    bool _stopped = false;
    EventHandle _ranOutHandle = 0;
    bool _subscribed = false;
    std::vector<Vec2> _positions;
    double _positionsTime = -1;
    uint64_t _positionsFrame = 0;
    uint64_t _positionsBuild = 0;
    std::vector<int> _slots;
    std::vector<std::pair<Vec2, int>> _sortScratch;
    /// The wisps' places in wisps in the last sorted order, and which were seen while putting them in it again.
    std::vector<int> _order;
    std::vector<char> _seen;
    SpacingBatch _spacing;
    /// Each wisp's SwarmWisp as last found, by place in wisps (found again when gone or no longer on that wisp).
    std::vector<WeakPtr<SwarmWisp>> _swarmWisps;
};

} // namespace lw
