#pragma once
// What a collision callback receives: both colliders and bodies, the relative velocity at first touch and the
// contact points.

#include <array>

#include "engine/core/Math.h"

namespace lw {

class Collider2D;
class Rigidbody2D;
class Object;

struct ContactPoint2D {
    Vec2 point{};
    /// Points from the other collider towards this one.
    Vec2 normal{};
    float separation = 0;
};

struct Collision2D {
    /// The other object's collider and body (body may be null for a collider without one).
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    /// The receiving object's own collider and body.
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    /// Velocity of the receiving side relative to the other side, taken before the contact was resolved.
    Vec2 relativeVelocity{};
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};

    /// The other collider's object.
    Object& GetObject() const;
};

} // namespace lw
