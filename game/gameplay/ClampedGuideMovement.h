#pragma once
// The common shape of the guide's physics-driven movement kinds: a push while the pointer is held (and, for
// some kinds, one while it is released), velocity ranges, and damping factors applied after clamping.
// The arithmetic is kept apart from the body (Apply) so that the same numbers can be predicted without one.

#include <optional>

#include "engine/core/Math.h"
#include "game/gameplay/IGuideMovement.h"

namespace lw {

struct GuideVelocityStep;

/// The numbers that make a movement kind.
struct GuideMovementRule {
    /// Force added while the pointer is held.
    Vec2 pressedForce;
    /// Force added while it is released; most kinds have none and leave the guide to gravity.
    std::optional<Vec2> releasedForce;
    float minX = 0, maxX = 0;
    float minY = 0, maxY = 0;
    /// Multiplies the clamped velocity every step (1 keeps it).
    Vec2 factor{1, 1};

    /// One movement step on plain numbers, for a body moving at velocity.
    GuideVelocityStep Apply(Vec2 velocity, bool isMouseDown) const;
};

/// What one movement step does to a body: the force it adds for the coming physics step (if any) and the
/// velocity it sets.
struct GuideVelocityStep {
    std::optional<Vec2> force;
    Vec2 velocity;
};

class ClampedGuideMovement : public IGuideMovement {
public:
    explicit ClampedGuideMovement(const GuideMovementRule& rule) : _rule(rule) {}

    /// Adds the force for the pointer state, then clamps and damps the body's velocity.
    void DoPhysicsStep(Rigidbody2D& rigidbody, bool isMouseDown) override;
    /// The step on plain numbers, for a body moving at velocity.
    GuideVelocityStep Apply(Vec2 velocity, bool isMouseDown) const;
    const GuideMovementRule& Rule() const { return _rule; }

private:
    GuideMovementRule _rule;
};

} // namespace lw
