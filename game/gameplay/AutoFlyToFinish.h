#pragma once
// The guide's flight into the goal at the level end: the pointer no longer matters. The guide coasts on with
// the velocity it came in with, fading to nothing over the flight, while being blended from that coasting
// point onto the target; at the end of the duration it sits exactly on the target and stays there.
// The guide's object is placed directly (its body is made kinematic for the flight).

#include "engine/core/Math.h"
#include "game/gameplay/IGuideMovement.h"

namespace lw {

class AutoFlyToFinish final : public IGuideMovement {
public:
    AutoFlyToFinish(Vec3 target, Vec3 startPosition, Vec2 entryVelocity, float duration = 3);

    /// One step of the flight: advances by the fixed step and places the body's object.
    void DoPhysicsStep(Rigidbody2D& rigidbody, bool isMouseDown) override;
    /// The same advance on plain numbers: where the guide stands after dt more seconds.
    Vec3 Advance(float dt);

    /// Where the flight ends.
    Vec3 target;
    /// The entry velocity (z = 0).
    Vec3 lastVelocity;
    /// Where the guide would be if it kept coasting.
    Vec3 velocityPosition;
    float duration;

private:
    float _currentTime = 0;
};

} // namespace lw
