/*
 * Welds two Box2D bodies together from the component's settings. Awake only registers with the
 * physics world, which calls Build before a step while the joint is active, unbuilt and not
 * broken. Disabling destroys the Box2D joint but keeps the registration, so enabling again leads
 * to a new one.
 */
#include "engine/physics/FixedJoint2D.h"

#include "engine/core/ComponentRegistry.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

LW_REGISTER_COMPONENT(FixedJoint2D);

void FixedJoint2D::Reflect(Reflector& r) {
    r.Field("connectedBody", connectedBody);
    r.Field("anchor", anchor);
    r.Field("connectedAnchor", connectedAnchor);
    r.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    r.Field("breakForce", breakForce);
    r.Field("breakTorque", breakTorque);
}

void FixedJoint2D::Awake() {
    _world = &PhysicsWorld::Get();
    _world->Register(*this);
}

void FixedJoint2D::OnEnable() {
    // Registers only if Awake has not done so, since a second entry would put the joint in the
    // world's list twice.
    if (!_world) Awake();
}

void FixedJoint2D::OnDisable() {
    DestroyJoint();
}

void FixedJoint2D::OnDestroy() {
    DestroyJoint();
    if (_world) _world->Unregister(*this);
    _world = nullptr;
}

void FixedJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody = body;
    if (!body || !autoConfigureConnectedAnchor) return;
    const Vec3 worldAnchor = GetTransform().TransformPoint({anchor.x, anchor.y, 0});
    const Vec2 bodyPos = body->Position();
    // Undoes the body's rotation. For a body at (2,0) turned 90 degrees and a world anchor (2,1),
    // d is (0,1) and the result is (1,0).
    const float a = -body->Rotation() * DEG2RAD;
    const Vec2 d{worldAnchor.x - bodyPos.x, worldAnchor.y - bodyPos.y};
    connectedAnchor = {std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y};
}

void FixedJoint2D::Build() {
    if (_joint || !_world) return;
    Rigidbody2D* other = connectedBody.Get();
    // Not an error: the world tries again before the next step.
    if (!other || !other->Body()) return;
    b2Body* bodyB = other->Body();
    b2Body* bodyA = nullptr;
    if (auto* own = GetComponent<Rigidbody2D>(); own && own->Body()) bodyA = own->Body();
    if (!bodyA)
        if (auto* col = GetComponent<Collider2D>(); col && col->_body) bodyA = col->_body;
    if (!bodyA) bodyA = _world->GroundBody();
    // Box2D asserts that the two bodies of a joint differ.
    if (bodyA == bodyB) return;

    Vec3 worldAnchor = GetTransform().TransformPoint({anchor.x, anchor.y, 0});
    b2WeldJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint({worldAnchor.x, worldAnchor.y});
    if (autoConfigureConnectedAnchor) {
        b2Vec2 local = bodyB->GetLocalPoint({worldAnchor.x, worldAnchor.y});
        connectedAnchor = {local.x, local.y};
    }
    def.localAnchorB.Set(connectedAnchor.x, connectedAnchor.y);
    // The present angle difference is the one held: bodies at 10 and 40 degrees stay 30 apart.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _joint = _world->World().CreateJoint(&def);
    _builtWith = other;
}

void FixedJoint2D::DestroyJoint() {
    if (!_joint) return;
    if (_world) _world->World().DestroyJoint(_joint);
    _joint = nullptr;
    _builtWith = nullptr;
}

} // namespace lw
