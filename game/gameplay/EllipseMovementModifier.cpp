/*
 * Computes a wobble velocity for a swarm wisp from the game time and three numbers drawn once per
 * wisp. Execute reads the body's vertical velocity and hands everything to the static Offset,
 * which keeps no state and so gives the same result for the same inputs.
 */
#include "game/gameplay/EllipseMovementModifier.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

EllipseMovementModifier::EllipseMovementModifier(Object& wisp) : _wisp(wisp.Weak()) {
    speed = 0.7f + 0.1f * Random::Value();
    rotationSpeed = 2 * Random::Value() - 1;
    startAngle = 100 * Random::Value();
}

Vec2 EllipseMovementModifier::Offset(float t, float speed, float rotationSpeed, float startAngle,
                                     float verticalVelocity) {
    // In radians: a speed of 0.7 gives 3.5 per second, one lap in about 1.8 seconds.
    const float phase = 5 * speed * t;
    const float x = 0.1f * std::cos(phase);
    const float y = 0.3f * std::sin(phase);
    const float angle = (startAngle + 50 * rotationSpeed * t) * DEG2RAD;
    const float c = std::cos(angle), s = std::sin(angle);
    // The damping is subtracted after the rotation, so it acts on world vertical however the
    // ellipse is turned: a vertical velocity of 2 takes off 0.1.
    return {x * c - y * s, x * s + y * c - 0.05f * verticalVelocity};
}

Vec3 EllipseMovementModifier::Execute() {
    Object* wisp = _wisp.Get();
    // The body stays on the wisp; looked up again only when it is gone.
    Rigidbody2D* body = wisp ? _body.Get() : nullptr;
    if (wisp && (!body || body->IsPendingDestroy())) {
        body = wisp->GetComponent<Rigidbody2D>();
        if (body) _body = body->WeakAs<Rigidbody2D>();
    }
    const float vy = body ? body->Velocity().y : 0.0f;
    vel = Offset(static_cast<float>(Time::GameTime()), speed, rotationSpeed, startAngle, vy);
    return {vel, 0};
}

} // namespace lw
