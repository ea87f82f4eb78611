#pragma once
// A swarm wisp's wobble: a small ellipse three times taller than wide, slowly turning at its own random rate
// and start angle, with a little vertical damping. Never finishes.

#include "engine/core/Life.h"
#include "game/gameplay/IPhysicModifier.h"

namespace lw {

class Object;
class Rigidbody2D;

class EllipseMovementModifier final : public IPhysicModifier {
public:
    /// Draws speed, rotation speed and start angle from the game's random generator, in that order.
    explicit EllipseMovementModifier(Object& wisp);

    /// The wobble at the current game time.
    Vec3 Execute() override;
    bool ClearFlag() override { return false; }
    bool NotifyFlag() override { return false; }

    /// The wobble at game time t for a wisp with vertical velocity verticalVelocity.
    static Vec2 Offset(float t, float speed, float rotationSpeed, float startAngle, float verticalVelocity);

    float speed;
    float rotationSpeed;
    /// Degrees.
    float startAngle;
    /// The last result.
    Vec2 vel;

private:
    WeakPtr<Object> _wisp;
    WeakPtr<Rigidbody2D> _body;
};

} // namespace lw
