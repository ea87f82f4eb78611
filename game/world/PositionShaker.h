#pragma once
// Shakes its own object around where it stands (the main camera carries one for camera shakes). The shake is an
// offset added after the frame's other movement (a camera that follows the guide keeps following), removed
// again when the shake ends, so the object comes back exactly to where it would be without it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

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
    bool IsShaking() const { return _active; }
    void LateUpdate() override;
    void OnDisable() override;

private:
    void RemoveOffset();

    bool _active = false;
    float _duration = 0;
    float _elapsed = 0;
    float _nextTurn = 0;
    float _angle = 0;
    Vec3 _offset{};
};

} // namespace lw
