/*
 * Ties a component's settings and lifetime to a Box2D body. Enabling creates the body from the
 * transform and takes over the colliders nearest to it; disabling saves the linear velocity, hands
 * the colliders on and destroys the body. Setters store their value first and pass it to the body
 * if there is one, so most settings survive a disabled period and are applied again by
 * ApplySettings. The mass is worked out anew whenever shapes, body type or rotation lock change,
 * because Box2D recomputes it from the shapes at those points.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/ComponentRegistry.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace lw {

LW_REGISTER_COMPONENT(Rigidbody2D);

namespace {

b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Dynamic:
        return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    }
    return b2_dynamicBody;
}

enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

} // namespace
} // namespace lw

LW_ENUM_NAMES(lw::CollisionDetectionMode2D, {"Discrete", 0}, {"Continuous", 1});

namespace lw {

void Rigidbody2D::Reflect(Reflector& r) {
    r.Field("bodyType", _bodyType);
    {
        // Some scenes say isKinematic instead of giving the body type.
        bool kinematic = _bodyType == RigidbodyType2D::Kinematic;
        // The old value is kept so that a scene without this field, or one that agrees with
        // bodyType, changes nothing. A Static body read with isKinematic false stays Static; with
        // true it becomes Kinematic.
        const bool before = kinematic;
        r.Field("isKinematic", kinematic);
        if (r.IsReading() && kinematic != before)
            _bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
    }
    r.Field("simulated", _simulated);
    r.Field("mass", _mass);
    r.Field("gravityScale", _gravityScale);
    r.Field("drag", _drag);
    r.Field("angularDrag", _angularDrag);
    r.Field("freezeRotation", _freezeRotation);
    auto mode = _continuous ? CollisionDetectionMode2D::Continuous : CollisionDetectionMode2D::Discrete;
    r.Field("collisionDetectionMode", mode);
    _continuous = mode == CollisionDetectionMode2D::Continuous;
    if (r.IsReading()) ApplySettings();
}

void Rigidbody2D::Awake() {
    _world = &PhysicsWorld::Get();
    _world->Register(*this);
}

void Rigidbody2D::OnEnable() {
    // Registers with the world if Awake has not done so yet, since CreateBody does nothing without
    // a world.
    if (!_world) Awake();
    CreateBody();
    AttachColliders();
}

void Rigidbody2D::OnDisable() {
    if (!_body) return;
    // Must be read before the body goes; CreateBody starts the next body with this velocity.
    b2Vec2 v = _body->GetLinearVelocity();
    _savedVelocity = {v.x, v.y};
    // Colliders leave first, because destroying a Box2D body also destroys the fixtures still on
    // it.
    DetachColliders();
    _world->World().DestroyBody(_body);
    _body = nullptr;
}

void Rigidbody2D::OnDestroy() {
    // Needs _world to destroy the body, so it runs before the world pointer is cleared.
    OnDisable();
    if (_world) _world->Unregister(*this);
    _world = nullptr;
}

void Rigidbody2D::CreateBody() {
    if (_body || !_world) return;
    Transform& t = GetTransform();
    Vec3 p = t.Position();
    b2BodyDef def;
    def.type = ToBox2D(_bodyType);
    def.position.Set(p.x, p.y);
    def.angle = t.RotationZ() * DEG2RAD;
    def.linearVelocity.Set(_savedVelocity.x, _savedVelocity.y);
    def.enabled = _simulated;
    // Leads from the Box2D body back to this component. It is a raw pointer, so the body must not
    // outlive the component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = _world->World().CreateBody(&def);
    // Records which transform version the body's pose was taken from, so that later changes can be
    // told apart from it.
    _syncedVersion = t.Version();
    _lastPose = {p.x, p.y};
    _lastAngle = def.angle;
    // Move targets set while there was no body are dropped here.
    _hasMove = _hasRotate = _moving = false;
    ApplySettings();
}

void Rigidbody2D::ApplySettings() {
    if (!_body) return;
    _body->SetGravityScale(_gravityScale);
    _body->SetLinearDamping(_drag);
    _body->SetAngularDamping(_angularDrag);
    _body->SetFixedRotation(_freezeRotation);
    _body->SetBullet(_continuous);
    if (_body->GetType() != ToBox2D(_bodyType)) {
        // Changing the type makes Box2D destroy the body's contacts. The bracket lets the world
        // hold those touches as waiting instead of reporting an exit and a second enter.
        _world->BeginRetype();
        _body->SetType(ToBox2D(_bodyType));
        _world->EndRetype();
    }
    if (_body->IsEnabled() != _simulated) _body->SetEnabled(_simulated);
    // Comes last because SetFixedRotation and SetType both reset the mass to what the shapes give.
    ApplyMass();
}

void Rigidbody2D::ApplyMass() {
    if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
    // The shapes give the centre and the spread of the mass; the body's mass is the scene's value.
    _body->ResetMassData();
    b2MassData md;
    _body->GetMassData(&md);
    // Box2D turns a mass of zero or less into 1, so the floor keeps such a body very light
    // instead.
    const float mass = std::max(_mass, 1e-4f);
    if (md.mass > 0) {
        // Inertia grows in proportion to mass, so both scale alike. Shapes weighing 4 with inertia
        // 2 and a set mass of 1 give k = 0.25 and inertia 0.5.
        const float k = mass / md.mass;
        md.I *= k;
    } else {
        md.center.SetZero();
        md.I = mass * 0.1f;
    }
    md.mass = mass;
    if (_freezeRotation) md.I = 0;
    _body->SetMassData(&md);
}

void Rigidbody2D::AttachColliders() {
    if (!_body) return;
    std::vector<Collider2D*> colliders;
    GetObject().GetComponentsInChildren(colliders, false);
    for (Collider2D* c : colliders) {
        if (!c->IsActiveAndEnabled() || !c->_world) continue;
        // Only colliders whose nearest enabled body is this one.
        Rigidbody2D* nearest = nullptr;
        // Walks up from the collider's own object and passes over bodies that are disabled. A
        // child with its own live body keeps its colliders.
        for (Transform* tr = &c->GetTransform(); tr && !nearest; tr = tr->Parent())
            if (auto* rb = tr->GetObject().GetComponent<Rigidbody2D>(); rb && rb->_body) nearest = rb;
        if (nearest != this || c->_attached == this) continue;
        // The collider may sit on another body, so it has to leave that one before attaching here.
        c->Detach();
        c->Attach();
    }
    // New fixtures make Box2D recompute the mass from the shapes, so the set mass is applied
    // again.
    ApplyMass();
}

void Rigidbody2D::DetachColliders() {
    if (!_world) return;
    std::vector<Collider2D*> attached;
    // Searches the world's list rather than the children, so a collider that has since moved to
    // another parent is still found.
    for (Collider2D* c : _world->_colliders)
        if (c->_attached == this) attached.push_back(c);
    b2Body* body = _body;
    _body = nullptr; // so the colliders find another body (or their own)
    for (Collider2D* c : attached) {
        c->Detach();
        // A collider is not attached anew when it or this object is about to be destroyed.
        if (c->IsActiveAndEnabled() && !c->IsPendingDestroy() && !GetObject().IsPendingDestroy()) c->Attach();
    }
    // Put back because OnDisable still has to destroy this body.
    _body = body;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _bodyType = type;
    ApplySettings();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    // Passing false also turns a Static body into a Dynamic one.
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    _simulated = simulated;
    if (_body && _body->IsEnabled() != simulated) {
        _body->SetEnabled(simulated);
        if (simulated) {
            // Code may have placed the object while the body slept outside the world.
            Vec3 p = GetTransform().Position();
            _body->SetTransform({p.x, p.y}, GetTransform().RotationZ() * DEG2RAD);
            _syncedVersion = GetTransform().Version();
        }
    }
}

void Rigidbody2D::SetMass(float mass) {
    _mass = mass;
    ApplyMass();
}
void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) _body->SetGravityScale(scale);
}
void Rigidbody2D::SetDrag(float drag) {
    _drag = drag;
    if (_body) _body->SetLinearDamping(drag);
}
void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (_body) _body->SetAngularDamping(drag);
}
void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (_body) {
        _body->SetFixedRotation(freeze);
        // SetFixedRotation resets the mass data from the shapes, so the set mass has to be
        // restored.
        ApplyMass();
    }
}

Vec2 Rigidbody2D::Velocity() const {
    if (!_body) return _savedVelocity;
    // During a code move the body's velocity is the one that carries it to the target, so the
    // body's own saved velocity is reported.
    if (_moving) return _savedVelocity;
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // Without a body the value waits for CreateBody; during a move it replaces the velocity that
    // is put back afterwards.
    if (!_body || _moving) {
        _savedVelocity = v;
        if (!_body) return;
    }
    if (!_moving) _body->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::AngularVelocity() const {
    if (!_body) return 0;
    // _savedAngular is in radians, like Box2D's value, so one division turns either into degrees.
    return (_moving ? _savedAngular : _body->GetAngularVelocity()) / DEG2RAD;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!_body) return;
    if (_moving)
        _savedAngular = degreesPerSecond * DEG2RAD;
    else
        _body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

void Rigidbody2D::AddForce(Vec2 force) {
    // The true wakes a sleeping body, which would otherwise ignore the force. Box2D applies forces
    // to dynamic bodies only.
    if (_body) _body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
    if (_body) _body->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}

void Rigidbody2D::AddTorque(float torque) {
    if (_body) _body->ApplyTorque(torque, true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (_body) _body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

Vec2 Rigidbody2D::Position() const {
    if (!_body) {
        Vec3 p = GetTransform().Position();
        return {p.x, p.y};
    }
    b2Vec2 p = _body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    if (!_body) return GetTransform().RotationZ();
    return _body->GetAngle() / DEG2RAD;
}

void Rigidbody2D::MovePosition(Vec2 position) {
    // Just stores the target; a second call before the step replaces the first, and a pending
    // rotation is kept separately.
    _hasMove = true;
    _moveTarget = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    _hasRotate = true;
    _rotateTarget = degrees;
}

bool Rigidbody2D::IsAwake() const {
    return _body && _body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}

int Rigidbody2D::AttachedColliderCount() const {
    if (!_world) return 0;
    int n = 0;
    // Goes through every collider in the world, so the cost grows with the scene and not with this
    // body.
    for (Collider2D* c : _world->_colliders)
        n += c->_attached == this;
    return n;
}

} // namespace lw
