#pragma once
// Shakes the main camera when a scene event asks for it (an animation event or a relay calls ShakeCamera).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/PositionShaker.h"

namespace lw {

class CameraShakeTrigger final : public Component {
    LW_COMPONENT(CameraShakeTrigger)
public:
    float shakeDuration = 0;
    /// The shaker on the main camera's object, looked up on creation.
    Ref<PositionShaker> shaker;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void ShakeCamera();
};

} // namespace lw
