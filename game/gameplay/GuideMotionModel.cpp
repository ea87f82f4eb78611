#include "game/gameplay/GuideMotionModel.h"

#include "engine/physics/Rigidbody2D.h"

namespace lw {

GuideBodyModel GuideBodyModel::FromBody(const Rigidbody2D& body, Vec2 gravity) {
    return {body.Mass(), body.GravityScale(), body.Drag(), gravity};
}

GuideMotionState GuideMotionModel::Step(GuideMotionState state, bool pressed, float dt) const {
    const GuideVelocityStep move = _rule.Apply(state.velocity, pressed);
    const Vec2 force = move.force.value_or(Vec2{});
    // A dynamic body without mass is simulated with a mass of 1 by the physics engine.
    const float mass = _body.mass > 0 ? _body.mass : 1.0f;
    const float invMass = 1.0f / mass;

    // Written term by term as the physics engine evaluates it so float rounding matches.
    Vec2 v = move.velocity;
    v += (dt * invMass) * ((_body.gravityScale * mass) * _body.gravity + force);
    v *= 1.0f / (1.0f + dt * _body.linearDamping);

    const Vec2 translation = dt * v;
    if (Vec2::Dot(translation, translation) > MAX_TRANSLATION * MAX_TRANSLATION)
        v *= MAX_TRANSLATION / translation.Length();

    state.velocity = v;
    state.position += dt * v;
    return state;
}

} // namespace lw
