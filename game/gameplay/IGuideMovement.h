#pragma once
// How the guide flies: one call per physics step with its body and the pointer state. Zones and the level end
// swap the guide's movement kind while it is inside them.

namespace lw {

class Rigidbody2D;

class IGuideMovement {
public:
    virtual ~IGuideMovement() = default;
    /// Runs before the physics step: may add a force for that step and set the body's velocity.
    virtual void DoPhysicsStep(Rigidbody2D& rigidbody, bool isMouseDown) = 0;
};

} // namespace lw
