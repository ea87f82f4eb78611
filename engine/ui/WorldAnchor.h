#pragma once
// WorldAnchor: keeps a UI element over a point of the world. Every frame its RectTransform is placed (from
// the canvas's bottom-left corner) where the main camera shows the target, and sized to a circle of
// worldDiameter units around it, so a screen-space button can sit on top of scenery that scrolls. Where the camera
// shows the world small (a narrow screen sees more of it), minScreenShare keeps the element at least that share of
// the screen's height, so a button stays big enough for a finger.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lw {

class WorldAnchor final : public Component {
    LW_COMPONENT(WorldAnchor)
public:
    Ref<Object> target;
    float worldDiameter = 1;
    float minScreenShare = 0;

    void Reflect(Reflector& r) override;
    void Start() override { Place(); }
    void LateUpdate() override { Place(); }
    /// Puts the element over the target now.
    void Place();
};

} // namespace lw
