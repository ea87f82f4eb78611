#pragma once
// Predicts the guide's flight without a physics world: one fixed step is the movement kind's push and clamp
// followed by the integration the physics engine applies to a free dynamic body (gravity and force into the
// velocity, then linear damping, then the move, with the engine's cap on the distance per step). Contacts are
// not modelled; a planner checks the predicted path against the level's colliders itself.
//
// The integration follows the physics engine's order and arithmetic exactly, so a free guide body and this model
// agree step for step (the guide tests hold them side by side).

#include "engine/core/Math.h"
#include "game/gameplay/ClampedGuideMovement.h"

namespace lw {

class Rigidbody2D;

/// The guide body's settings that shape its flight.
struct GuideBodyModel {
    float mass = 1;
    float gravityScale = 1;
    float linearDamping = 0;
    /// The physics world's gravity.
    Vec2 gravity{0, -9.81f};

    /// The settings of a real body in a world with the given gravity.
    static GuideBodyModel FromBody(const Rigidbody2D& body, Vec2 gravity);
};

struct GuideMotionState {
    Vec2 position;
    Vec2 velocity;
};

class GuideMotionModel final {
public:
    /// The physics engine moves a body at most this far in one step.
    static constexpr float MAX_TRANSLATION = 2.0f;

    GuideMotionModel(const GuideMovementRule& rule, const GuideBodyModel& body) : _rule(rule), _body(body) {}

    /// One fixed step of dt seconds with the pointer held or not.
    GuideMotionState Step(GuideMotionState state, bool pressed, float dt) const;
    /// Steps once per entry of presses; returns the state after the last.
    template <class Presses> GuideMotionState Run(GuideMotionState state, const Presses& presses, float dt) const {
        for (bool pressed : presses)
            state = Step(state, pressed, dt);
        return state;
    }

    const GuideMovementRule& Rule() const { return _rule; }
    void SetRule(const GuideMovementRule& rule) { _rule = rule; }
    const GuideBodyModel& Body() const { return _body; }

private:
    GuideMovementRule _rule;
    GuideBodyModel _body;
};

} // namespace lw
