/*
 * Moves this object's transform in x and y once per frame, driven by two stored offsets. Start
 * resolves the guide and the camera and places the view; LateUpdate does nothing while either is
 * missing. cameraCharacterOffset is the aim, written by SetToInitialPosition or gradually by the
 * tween from AnimateToNewOffset, and read by LateUpdate. _offset is the last guide-minus-camera
 * distance recorded in the central area, which LateUpdate reuses while the guide is in the margin.
 */
#include "game/world/CameraController.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GuideView.h"

namespace lw {

LW_REGISTER_COMPONENT(CameraController);

void CameraController::Reflect(Reflector& r) {
    r.Field("guideTransform", guideTransform);
    r.Field("cameraCharacterOffset", cameraCharacterOffset);
    r.Field("mainCamera", mainCamera);
}

void CameraController::Start() {
    // A guide found here replaces one set through the reflected field; if none is found, that
    // reference stays.
    if (auto* guide = Engine::Get().FindObjectOfType<GuideView>()) guideTransform = &guide->GetObject();
    if (!mainCamera) mainCamera = Camera::Main();
    // The level may have placed the guide before this first frame (a level that starts flying backwards sets
    // the backward offset then): keep its offset instead of going back to the default.
    SetToInitialPosition(_initialPositionSet ? cameraCharacterOffset : defaultCameraOffset);
}

void CameraController::SetToInitialPosition(Vec2 offset) {
    // Set before the guide check, so an early call without a resolved guide still makes Start keep
    // this offset and do the placing.
    _initialPositionSet = true;
    cameraCharacterOffset = offset;
    Object* guide = guideTransform.Get();
    if (!guide) return;
    Transform& t = GetTransform();
    const Vec3 g = guide->GetTransform().Position();
    t.SetPosition({g.x + offset.x, g.y + offset.y, t.Position().z});
}

void CameraController::AnimateToNewOffset(Vec2 newOffset, float duration) {
    // The old tween must go first, or both would write cameraCharacterOffset.
    _cameraOffsetTween.Kill(false);
    _cameraOffsetTween = Tweens::To([this] { return cameraCharacterOffset; },
                                    [this](Vec2 v) { cameraCharacterOffset = v; }, newOffset, duration)
                             .SetLink(*this)
                             .OnComplete([this] { _cameraOffsetTween = TweenHandle{}; });
}

void CameraController::LateUpdate() {
    Object* guide = guideTransform.Get();
    Camera* camera = mainCamera.Get();
    if (!guide || !camera) return;

    Transform& t = GetTransform();
    const Vec3 guidePosition = guide->GetTransform().Position();
    const Vec3 cameraPosition = t.Position();
    const Vec2 delta{guidePosition.x - cameraPosition.x, guidePosition.y - cameraPosition.y};
    // Still zero before the first recording: if the guide began in the margin, a zero offset would
    // snap the camera onto it.
    if (_offset.x * _offset.x + _offset.y * _offset.y < 1e-10f) _offset = delta;

    const Vec3 screen = camera->WorldToScreenPoint(guidePosition);
    // Position as a fraction of the target size: at a width of 1920, the central area runs from x
    // = 384 to 1536.
    const float fx = screen.x / static_cast<float>(camera->TargetWidth());
    const float fy = screen.y / static_cast<float>(camera->TargetHeight());
    const float lo = SCREEN_MARGIN_FRACTION, hi = 1 - SCREEN_MARGIN_FRACTION;

    Vec2 next;
    if (fx < lo || fx > hi || fy < lo || fy > hi) {
        // In the margin: hold the guide rigidly where it was when it last left the central area.
        next = {guidePosition.x - _offset.x, guidePosition.y - _offset.y};
    } else {
        _offset = delta;
        // From the camera to its target point, which is the guide's position plus
        // cameraCharacterOffset.
        const Vec2 v{delta.x + cameraCharacterOffset.x, delta.y + cameraCharacterOffset.y};
        const float e = std::sqrt(v.x * v.x + v.y * v.y);
        if (e > 0.01f) {
            // FOLLOW_SPEED * (e / FOLLOW_SPEED_DISTANCE)^2: slow when close, fast when far behind.
            const float speed = ((e * 0.25f) * e) * 0.25f * FOLLOW_SPEED;
            // Dividing by e turns the speed into a fraction of v. At e = 4 the speed is 5 units
            // per second, at e = 8 it is 20.
            const float step = speed * Time::DeltaTime() / e;
            next = {cameraPosition.x + v.x * step, cameraPosition.y + v.y * step};
        } else {
            // Within 0.01 units the camera lands on the target, which also keeps a zero e out of
            // the division above.
            next = {cameraPosition.x + v.x, cameraPosition.y + v.y};
        }
    }
    t.SetPosition({next.x, next.y, cameraPosition.z});
}

} // namespace lw
