/*
 * Wraps neighbouring modules in static calls whose bodies are chosen by the switches below. A
 * switch set to 0 compiles the call down to a fallback value or to nothing, so callers need no
 * conditions of their own. At run time, scene components are searched for and services are asked
 * of the injector passed in.
 */
#include "game/gameplay/LevelLinks.h"

#include "engine/core/Engine.h"
#include "game/core/Injector.h"

#include "game/gameplay/RespawnSpotView.h"
#define LW_LEVEL_RESPAWN 1

#include "game/world/CameraController.h"
#define LW_LEVEL_CAMERA 1

#if __has_include("game/world/OppositeDirection.h")
// Decided at compile time by whether the header exists; the other switches are fixed.
#define LW_LEVEL_OPPOSITE 1
#include "game/world/OppositeDirection.h"
#else
#define LW_LEVEL_OPPOSITE 0
#endif

#include "game/audio/AudioId.h"
#include "game/audio/AudioService.h"
#include "game/audio/BackgroundMusicService.h"
#define LW_LEVEL_AUDIO 1

namespace lw {

// The parameter is marked as possibly unused because the body that reads it drops out when the
// switch is 0. The other calls do the same.
Object* LevelLinks::FindRespawnSpot([[maybe_unused]] const std::string& id) {
#if LW_LEVEL_RESPAWN
    for (RespawnSpotView* spot : Engine::Get().FindObjectsOfType<RespawnSpotView>())
        if (spot->id == id) return &spot->GetObject();
#endif
    return nullptr;
}

void LevelLinks::PlayRespawnAnimation([[maybe_unused]] Object& respawnSpot) {
#if LW_LEVEL_RESPAWN
    if (auto* spot = respawnSpot.GetComponent<RespawnSpotView>()) spot->PlayRespawnAnimation();
#endif
}

Vec2 LevelLinks::DefaultCameraOffset() {
#if LW_LEVEL_CAMERA
    return CameraController::defaultCameraOffset;
#else
    return {5, 0};
#endif
}

Vec2 LevelLinks::BackwardCameraOffset() {
#if LW_LEVEL_OPPOSITE
    return OppositeDirection::backwardCameraOffset;
#else
    // Mirrors the forward fallback of {5, 0}, so the camera looks the other way.
    return {-5, 0};
#endif
}

void LevelLinks::SetCameraToInitialPosition([[maybe_unused]] Object* cameraController, [[maybe_unused]] Vec2 offset) {
#if LW_LEVEL_CAMERA
    // A null object and an object without a controller both leave the camera as it is.
    if (!cameraController) return;
    if (auto* c = cameraController->GetComponent<CameraController>()) c->SetToInitialPosition(offset);
#endif
}

void LevelLinks::PlayEffect([[maybe_unused]] Injector& injector, [[maybe_unused]] int audioId) {
#if LW_LEVEL_AUDIO
    // The id arrives as a plain int and is cast unchecked, so callers must pass a real AudioId
    // value.
    if (auto* audio = injector.TryGet<AudioService>()) audio->PlayEffect(static_cast<AudioId>(audioId));
#endif
}

void LevelLinks::CancelAllEffects([[maybe_unused]] Injector& injector) {
#if LW_LEVEL_AUDIO
    if (auto* audio = injector.TryGet<AudioService>()) audio->CancelAllEffects();
#endif
}

void LevelLinks::ResumeMusic([[maybe_unused]] Injector& injector) {
#if LW_LEVEL_AUDIO
    if (auto* music = injector.TryGet<BackgroundMusicService>()) music->Resume();
#endif
}

} // namespace lw
