#pragma once
// Rigidbody2D: puts its object (and the colliders on it and its children) under the physics simulation.
// Dynamic bodies move by forces, gravity and contacts and write their pose back to the transform after every
// step; kinematic bodies move by their velocity or by MovePosition/MoveRotation; static ones stay put.
// A pose set on the transform by code is picked up before the next step: a dynamic body is placed there,
// a kinematic or static one is moved there over that step, so what it touches is pushed instead of overlapped.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

class b2Body;

namespace lw {

class PhysicsWorld;
class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D final : public Component {
    LW_COMPONENT(Rigidbody2D)
public:
    void Reflect(Reflector& r) override;

    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
    /// true: kinematic; false: dynamic.
    void SetIsKinematic(bool kinematic);
    /// A body that is not simulated takes no part in the world at all (no contacts, no gravity).
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    /// Linear damping: velocity shrinks by 1 / (1 + dt * drag) per step.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// A force acting through the coming step (cleared after it), at the centre of mass.
    void AddForce(Vec2 force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
    void AddTorque(float torque);
    /// A change of momentum applied at once.
    void AddImpulse(Vec2 impulse);

    /// The body's pose in the simulation (world units, degrees).
    Vec2 Position() const;
    float Rotation() const;
    /// Moves the body to the position over the coming step, pushing what is in the way.
    void MovePosition(Vec2 position);
    /// Turns the body to the angle (degrees) over the coming step, pushing what is in the way.
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();
    /// Colliders attached to this body (on its object and children without a body of their own).
    int AttachedColliderCount() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class FixedJoint2D;

    void CreateBody();
    void ApplySettings();
    void ApplyMass();
    void AttachColliders();
    void DetachColliders();
    b2Body* Body() const { return _body; }

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _mass = 1;
    float _gravityScale = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _simulated = true;
    bool _freezeRotation = false;
    bool _continuous = false;

    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    uint64_t _syncedVersion = 0;
    bool _hasMove = false;
    bool _hasRotate = false;
    Vec2 _moveTarget{};
    float _rotateTarget = 0;
    // Set while a code move of a non-dynamic body runs through a step: its own velocity is put back afterwards.
    bool _moving = false;
    Vec2 _savedVelocity{};
    float _savedAngular = 0;
    Vec2 _lastPose{};
    float _lastAngle = 0;
};

} // namespace lw

LW_ENUM_NAMES(lw::RigidbodyType2D, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2});
