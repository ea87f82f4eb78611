#pragma once
// A zone in which the guide flies leftwards. The camera swings round so the guide has room ahead of it to the
// left, and swings back when the guide leaves; leaving always restores forward flight.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/world/CameraController.h"

namespace lw {

class OppositeDirection final : public Component {
    LW_COMPONENT(OppositeDirection)
public:
    /// The camera offset while flying backwards.
    static inline Vec2 backwardCameraOffset{-5, 0};
    static constexpr float CAMERA_TRANSITION_DURATION = 3;

    /// The first camera controller in the scene when the zone is created; may be absent.
    Ref<CameraController> cameraController;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

} // namespace lw
