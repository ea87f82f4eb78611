/*
 * Takes a level scene from its first frame to the press that starts play. Start looks up
 * references the scene left empty and registers the view; a mediator then prepares the level
 * through the public methods, or solo mode does so with the default configuration. Init places
 * guide, camera and swarm, fills the collect spots, starts the intro and adds the first light.
 * Update then waits on _waitForTouch and hands the press to StartLevel, which sets the guide and
 * the light going. References are checked before use, so a scene that lacks one skips that part.
 */
#include "game/gameplay/LevelView.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/core/GameContext.h"
#include "game/gameplay/CollectSpot.h"
#include "game/gameplay/CollectableWisp.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelIntroAnimationBase.h"
#include "game/gameplay/LevelStartPosition.h"
#include "game/gameplay/RespawnFlowerController.h"
#include "game/gameplay/RespawnSpotView.h"
#include "game/gameplay/SwarmView.h"
#include "game/state/Configuration.h"
#include "game/world/LightController.h"

#include "game/world/OppositeDirection.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelView);

void LevelView::Reflect(Reflector& r) {
    r.Field("GuideView", GuideView);
    r.Field("SwarmView", SwarmView);
    r.Field("MainCamera", MainCamera);
    r.Field("LightController", LightController);
    r.Field("introAnimation", introAnimation);
    r.Field("cameraController", cameraController);
}

// Left empty on purpose: it keeps View::Awake from running at load, and Start calls it instead.
void LevelView::Awake() {}

void LevelView::Start() {
    Engine& e = Engine::Get();
    if (!GuideView) GuideView = e.FindObjectOfType<lw::GuideView>();
    if (!SwarmView) SwarmView = e.FindObjectOfType<lw::SwarmView>();
    if (!LightController) LightController = e.FindObjectOfType<lw::LightController>();
    // Registration is where a mediator can begin to use this view, so the lookups above have to
    // come first. Whether one was attached decides between a prepared level and solo mode.
    View::Awake();
    if (IsMediated()) return;
    StartSoloMode(GameContext::Current() ? "no mediator is bound for LevelView" : "no application context");
}

void LevelView::StartSoloMode(const std::string& reason) {
    Log::Info(
        "[LevelView] base.Start threw exception -> Assuming context is not set up and switching to solo mode ex={0}",
        reason);
    _soloMode = true;
    const Configuration configuration;
    SetLightTime(configuration.settings.defaultLightDuration);
    CollectSpotSettings settings;
    settings.lightStrength = configuration.settings.collectibleWispsLightStrength;
    settings.attractionRadius = configuration.settings.collectSpotAttractionRadius;
    settings.attractionAggressivity = configuration.settings.collectSpotAttractionAgressivity;
    // No respawn point, no spots held back and no supercharges: solo mode plays a fresh attempt.
    Init(settings, std::nullopt, nullptr, nullptr);
    // Solo mode arms the trigger itself; otherwise it stays off until ActivateStartTrigger is
    // called.
    _waitForTouch = true;
}

void LevelView::Update() {
    if (_waitForTouch && Input::PointerPressed() && !Input::PointerOnUi()) {
        // Cleared first, so one press starts the level once. A press on the UI does not get here
        // and leaves the trigger armed.
        _waitForTouch = false;
        StartLevel();
    }
}

void LevelView::Init(const CollectSpotSettings& settings, const std::optional<std::string>& respawnPointId,
                     const std::vector<std::string>* preventSpawningIds, const SuperchargeMap* superchargeDataMap) {
    SetGuideToStartPosition(respawnPointId);
    SpawnCollectables(settings, preventSpawningIds, superchargeDataMap);
    if (SwarmView) SwarmView->ReserveForWisps(SwarmView->wisps.size());
    if (introAnimation) introAnimation->Run([] {});
    // The level opens with the light of a single wisp; at the default lightStrength of 1 that is a
    // full reserve.
    if (LightController) LightController->AddLightValue(settings.lightStrength);
}

void LevelView::SetLightTime(float duration) {
    // The full reserve is 1, so a duration of 20 gives a drain of 0.05 per second. The duration
    // must not be 0.
    if (LightController) LightController->lightDeduction = 1.0f / duration;
}

void LevelView::ReserveForPlay() {
    // Again now that everything of the level is made (parts made since load may have used the storage).
    if (SwarmView) SwarmView->ReserveForWisps(0);
    RespawnFlowerController::ReserveForLevel();
}

void LevelView::StartLevel() {
    ReserveForPlay();
    // Raised after the storage is reserved and before the guide and the light drain start, so
    // listeners run while both are still at rest.
    onStartLevel.Raise();
    if (GuideView) GuideView->StartGuide();
    if (LightController) LightController->StartLightUpdate();
}

void LevelView::SetGuideToStartPosition(const std::optional<std::string>& respawnPointId) {
    if (respawnPointId) {
        // An id that matches no spot falls through to the level's start position, just as no id
        // does. If the scene has no start position either, guide, camera and swarm are left as
        // they are.
        for (RespawnSpotView* spot : Engine::Get().FindObjectsOfType<RespawnSpotView>()) {
            if (spot->id != *respawnPointId) continue;
            Log::Info("[LevelView::SetGuideToStartPosition] Setting guide start position to id={0}", *respawnPointId);
            // A respawn uses the default camera offset; only LevelStartPosition can ask for the
            // backward one.
            SetStartPositionAndSpawnWisps(spot->GetTransform().Position(), false);
            spot->PlayRespawnAnimation();
            return;
        }
    }
    if (auto* start = Engine::Get().FindObjectOfType<LevelStartPosition>())
        SetStartPositionAndSpawnWisps(start->GetTransform().Position(), start->reverseDirection);
}

void LevelView::SetStartPositionAndSpawnWisps(Vec3 position, bool isReverse) {
    if (GuideView) GuideView->InitAtPosition(position);
    if (cameraController)
        cameraController->SetToInitialPosition(isReverse ? OppositeDirection::backwardCameraOffset
                                                         : CameraController::defaultCameraOffset);
    if (SwarmView) SwarmView->SpawnInitialWisps(1);
}

void LevelView::SpawnCollectables(const CollectSpotSettings& settings,
                                  const std::vector<std::string>* preventSpawningIds,
                                  const SuperchargeMap* superchargeDataMap) {
    for (CollectSpot* spot : Engine::Get().FindObjectsOfType<CollectSpot>()) {
        if (preventSpawningIds &&
            std::find(preventSpawningIds->begin(), preventSpawningIds->end(), spot->id) != preventSpawningIds->end()) {
            Log::Info("[LevelView::SpawnCollectables] Prevented spawning for spot id={0}", spot->id);
            continue;
        }
        CollectableWisp* wisp = spot->Spawn(settings.lightStrength, settings.attractionRadius,
                                            settings.attractionAggressivity, &GetTransform());
        // A spot may yield no wisp, and then there is nothing to supercharge.
        if (wisp) HandleSupercharge(superchargeDataMap, *wisp);
    }
}

void LevelView::HandleSupercharge(const SuperchargeMap* superchargeDataMap, CollectableWisp& wisp) {
    if (!superchargeDataMap) return;
    // Looked up by the wisp's own id, while the list of spots to skip goes by the spot's id. Wisps
    // not in the map keep the values they were spawned with.
    auto it = superchargeDataMap->find(wisp.id);
    if (it == superchargeDataMap->end()) return;
    const SuperchargeData& data = it->second;
    Log::Info("[LevelView::SpawnCollectables] Supercharging wisp id={0} charge={1} limit={2}", wisp.id, data.amount,
              data.limit);
    wisp.superCharge = true;
    // Written after Spawn, so this amount takes the place of the usual strength. A limit of 1.5
    // would let the reserve rise to one and a half times full when this wisp is collected.
    wisp.LightRecharge = data.amount;
    wisp.superChargeLimit = data.limit;
}

} // namespace lw
