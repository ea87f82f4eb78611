#include "game/gameplay/ClampedGuideMovement.h"

#include "engine/physics/Rigidbody2D.h"

namespace lw {

GuideVelocityStep GuideMovementRule::Apply(Vec2 velocity, bool isMouseDown) const {
    GuideVelocityStep step;
    step.force = isMouseDown ? std::optional<Vec2>(pressedForce) : releasedForce;
    step.velocity.x = Clamp(velocity.x, minX, maxX) * factor.x;
    step.velocity.y = Clamp(velocity.y, minY, maxY) * factor.y;
    return step;
}

void ClampedGuideMovement::DoPhysicsStep(Rigidbody2D& rigidbody, bool isMouseDown) {
    const GuideVelocityStep step = _rule.Apply(rigidbody.Velocity(), isMouseDown);
    // The force is integrated by the physics step that follows; the velocity set here is what it starts from.
    if (step.force) rigidbody.AddForce(*step.force);
    rigidbody.SetVelocity(step.velocity);
}

GuideVelocityStep ClampedGuideMovement::Apply(Vec2 velocity, bool isMouseDown) const {
    return _rule.Apply(velocity, isMouseDown);
}

} // namespace lw
