#pragma once
// The root of a level scene. On its first frame it registers with the application context, whose level
// mediator prepares the level; without a context it sets itself up with default settings (solo mode). Set-up
// places the guide at the start (or at the respawn flower reached last), starts the swarm with one wisp,
// spawns the wisps at their collect spots, runs the intro and fills the light. Then the first press of the
// primary pointer starts the guide and the light drain.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/core/View.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelIntroAnimationBase.h"
#include "game/gameplay/SwarmView.h"
#include "game/world/CameraController.h"
#include "game/world/LightController.h"

namespace lw {

class CollectableWisp;

class LevelView final : public View {
    LW_COMPONENT(LevelView)
public:
    /// What a collected wisp does, for one set-up.
    struct CollectSpotSettings {
        /// Light a collected wisp adds (fraction of a full reserve).
        float lightStrength = 1;
        /// Distance within which a woken wisp is drawn to the guide.
        float attractionRadius = 4;
        float attractionAggressivity = 1;
    };
    /// A wisp that recharges more than usual on this attempt.
    struct SuperchargeData {
        std::string id;
        /// Light it adds, in place of lightStrength.
        float amount = 1;
        /// Ceiling of the reserve when it is collected (may exceed 1).
        float limit = 1;
    };
    using SuperchargeMap = std::unordered_map<std::string, SuperchargeData>;

    /// Raised when the first touch starts the level.
    Event<> onStartLevel;
    Ref<lw::GuideView> GuideView;
    Ref<lw::SwarmView> SwarmView;
    Ref<Camera> MainCamera;
    Ref<lw::LightController> LightController;
    Ref<LevelIntroAnimationBase> introAnimation;
    Ref<CameraController> cameraController;

    void Reflect(Reflector& r) override;
    /// Registration waits for the first frame, when every object of the scene is awake.
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Sets up the level. Null lists and maps mean none.
    void Init(const CollectSpotSettings& settings, const std::optional<std::string>& respawnPointId,
              const std::vector<std::string>* preventSpawningIds, const SuperchargeMap* superchargeDataMap);
    /// A full light lasts duration seconds.
    void SetLightTime(float duration);
    /// The next press of the primary pointer starts the level.
    void ActivateStartTrigger() { _waitForTouch = true; }
    /// Puts aside the storage what happens in play needs (the wisps joining, the flowers passed), so the level's
    /// steps allocate nothing; run when the level starts, and by anything that adds to the level after that.
    void ReserveForPlay();
    void StartLevel();

    void SetGuideToStartPosition(const std::optional<std::string>& respawnPointId);
    void SpawnCollectables(const CollectSpotSettings& settings, const std::vector<std::string>* preventSpawningIds,
                           const SuperchargeMap* superchargeDataMap);
    void HandleSupercharge(const SuperchargeMap* superchargeDataMap, CollectableWisp& wisp);
    void SetStartPositionAndSpawnWisps(Vec3 position, bool isReverse);

    bool WaitsForTouch() const { return _waitForTouch; }
    /// Runs without an application context.
    bool IsSoloMode() const { return _soloMode; }

private:
    void StartSoloMode(const std::string& reason);

    bool _waitForTouch = false;
    bool _soloMode = false;
};

} // namespace lw
