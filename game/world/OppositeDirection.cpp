/*
 * Switches the guide's movement strategy and the camera offset as the guide enters and leaves a
 * trigger zone. Both handlers work alike: they ignore colliders without a GuideView, replace the
 * strategy object, then start a camera transition. The zone keeps no record of the earlier
 * strategy or offset, so leaving applies fixed values.
 */
#include "game/world/OppositeDirection.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/gameplay/BackwardMovement.h"
#include "game/gameplay/ForwardMovement.h"
#include "game/gameplay/GuideView.h"

namespace lw {

LW_REGISTER_COMPONENT(OppositeDirection);

void OppositeDirection::Awake() {
    cameraController = Engine::Get().FindObjectOfType<CameraController>();
}

void OppositeDirection::OnTriggerEnter2D(Collider2D& other) {
    GuideView* guide = other.GetObject().GetComponent<GuideView>();
    if (!guide) return;
    Log::Info("[OppositeDirection] Activating");
    guide->GuideMovementStrategy = std::make_shared<BackwardMovement>();
    // The flight direction changes at once while the camera takes 3 seconds to follow. Without a
    // camera controller the guide still turns.
    if (CameraController* camera = cameraController.Get())
        camera->AnimateToNewOffset(backwardCameraOffset, CAMERA_TRANSITION_DURATION);
}

void OppositeDirection::OnTriggerExit2D(Collider2D& other) {
    GuideView* guide = other.GetObject().GetComponent<GuideView>();
    if (!guide) return;
    Log::Info("[OppositeDirection] Deactivating");
    // Forward flight whatever kind was active before: a zone never leaves the guide flying backwards.
    guide->GuideMovementStrategy = std::make_shared<ForwardMovement>();
    if (CameraController* camera = cameraController.Get())
        camera->AnimateToNewOffset(CameraController::defaultCameraOffset, CAMERA_TRANSITION_DURATION);
}

} // namespace lw
