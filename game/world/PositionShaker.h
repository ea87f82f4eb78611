#pragma once
// Shakes its own object around where it stands (the main camera carries one for camera shakes).

#include "engine/core/Component.h"

namespace lw {

class PositionShaker final : public Component {
    LW_COMPONENT(PositionShaker)
public:
    float strength = 1;
    int vibrato = 10;
    /// Degrees.
    float randomness = 90;

    void Reflect(Reflector& r) override;
    /// Stops any running tween on the transform where it is, then shakes for duration seconds, fading out.
    void Shake(float duration);
};

} // namespace lw
