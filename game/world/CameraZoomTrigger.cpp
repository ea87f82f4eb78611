/*
 * Tweens the main camera's field of view when an object carrying GuideView enters. The goal is
 * computed from the angle stored in Start, not the current one, so entering again aims at the same
 * view instead of multiplying it further.
 */
#include "game/world/CameraZoomTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GuideView.h"

namespace lw {

LW_REGISTER_COMPONENT(CameraZoomTrigger);

void CameraZoomTrigger::Reflect(Reflector& r) {
    r.Field("targetSize", targetSize);
    r.Field("zoomDuration", zoomDuration);
}

void CameraZoomTrigger::Start() {
    if (Camera* camera = Camera::Main()) startSize = camera->fieldOfView;
}

void CameraZoomTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (!other.GetObject().GetComponent<GuideView>()) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    // A zoom still running from another trigger gives way to this one.
    Tweens::Kill(camera);
    // A startSize of 60 with a targetSize of 2 ends at 120 degrees. The camera is also the tween's
    // target, which is what Kill looks it up by.
    Tweens::To([camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; },
               startSize * targetSize, zoomDuration)
        .SetEase(Ease::InOutSine)
        .SetLink(*camera)
        .SetTarget(camera);
}

} // namespace lw
