#pragma once
// CameraController: the level camera flies after the guide. It eases towards a point ahead of the guide
// (cameraCharacterOffset) with a speed that grows with the square of the distance, and whenever the guide's
// projection reaches the screen margin (20 % of width and height on each side) it moves rigidly with the guide,
// keeping the guide where it was when it last left the central area. No level bounds: it goes where the
// guide goes. Runs after every other per-frame update and after the tweens, so it sees the guide's final
// position for the frame and the current offset.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class CameraController final : public Component {
    LW_COMPONENT(CameraController)
public:
    static constexpr float SCREEN_MARGIN_FRACTION = 0.2f;
    static constexpr float FOLLOW_SPEED = 5.0f;
    static constexpr float FOLLOW_SPEED_DISTANCE = 4.0f;
    /// From the guide to the camera's target point while flying forwards.
    static inline Vec2 defaultCameraOffset{5, 0};

    /// The guide's object, whose transform is followed; found on the first frame (the first object with the guide
    /// component).
    Ref<Object> guideTransform;
    /// From the guide to the camera's target point at the moment.
    Vec2 cameraCharacterOffset = defaultCameraOffset;
    /// Projects the guide; the scene's main camera when left empty.
    Ref<Camera> mainCamera;

    void Reflect(Reflector& r) override;
    void Start() override;
    void LateUpdate() override;

    /// Takes offset as the current one and places the camera at once at the guide + offset (x, y; z stays).
    void SetToInitialPosition(Vec2 offset);
    /// Tweens the current offset to newOffset over duration seconds with the default ease, replacing a running
    /// offset tween without completing it.
    void AnimateToNewOffset(Vec2 newOffset, float duration);

    /// The guide's position relative to the camera as last seen inside the central area.
    Vec2 offset() const { return _offset; }
    bool IsAnimatingOffset() const { return _cameraOffsetTween.IsActive(); }

private:
    Vec2 _offset{0, 0};
    TweenHandle _cameraOffsetTween;
    bool _initialPositionSet = false;
};

} // namespace lw
