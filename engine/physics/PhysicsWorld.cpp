/*
 * Runs the Box2D world in fixed steps and keeps it in line with the components' transforms. A step
 * pushes poses changed by code into the bodies, simulates, writes the results back, breaks
 * overloaded joints and then delivers contact events. The listener reduces contacts between
 * fixtures to touches between collider pairs and queues enter and exit events, which wait while a
 * step or another delivery is running. Transform version numbers tell moves made by code from
 * moves the simulation wrote itself. Point and ray queries read the same world and filter by
 * object layer.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

namespace lw {

namespace {

// The fixture's user data holds its Collider2D, and callers treat null as a fixture without one.
// The const_cast is there because GetUserData is not a const method.
Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

} // namespace

Object& Collision2D::GetObject() const {
    return collider->GetObject();
}

// Counts touching fixtures per collider pair, so that a pair gets one enter at its first touch and
// one exit at its last. It also clears component pointers to joints and fixtures that Box2D
// destroys along with a body.
class PhysicsWorld::Listener final : public b2ContactListener, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& w) : _w(w) {}

    void BeginContact(b2Contact* contact) override {
        const b2Fixture* fa = contact->GetFixtureA();
        const b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return;
        const bool sensor = fa->IsSensor() || fb->IsSensor();
        // Colliders made of several pieces (polygons cut into triangles, edge lines) touch once per collider pair.
        TouchPair* pair = _w._touching.Find(a, b);
        if (pair) {
            // Two triangles of one polygon resting on a box make two contacts. The second only
            // raises the count, and the exit waits until both have ended.
            ++pair->count;
            const bool wasDropped = pair->droppedAt != TouchPair::KEPT;
            if (wasDropped) --_w._droppedPairs;
            pair->droppedAt = TouchPair::KEPT;
            // Either another piece joined a live touch, or a dropped touch came back with the same
            // kind. Receivers already had their enter in both cases.
            if (!wasDropped || pair->sensor == sensor) return;
            // Made again after a trigger became solid (or back): the old touch ends, the new kind begins.
            _w.QueueEvent(ExitEvent(*pair));
            pair->sensor = sensor;
        } else {
            _w._touching.Insert(a, b, sensor);
        }
        ContactEvent e{};
        e.a = a;
        e.b = b;
        if (sensor) {
            e.kind = EventKind::TriggerEnter;
        } else {
            e.kind = EventKind::CollisionEnter;
            // These are the velocities of the body centres, so spin at the contact point is not
            // included. With A at 2 and B at -1 along x, the stored value is 3, as seen from A;
            // Deliver negates it for B.
            b2Vec2 va = fa->GetBody()->GetLinearVelocity();
            b2Vec2 vb = fb->GetBody()->GetLinearVelocity();
            e.relativeVelocity = {va.x - vb.x, va.y - vb.y};
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            e.contactCount = std::min(contact->GetManifold()->pointCount, 2);
            for (int i = 0; i < e.contactCount; ++i) {
                // Box2D's normal points from A to B; seen from A the other side pushes along its negation.
                e.contacts[static_cast<size_t>(i)] = {
                    {wm.points[i].x, wm.points[i].y}, {-wm.normal.x, -wm.normal.y}, wm.separations[i]};
            }
        }
        _w.QueueEvent(std::move(e));
    }

    void EndContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        TouchPair* pair = _w._touching.Find(a, b);
        // Contacts that were never counted and pairs that still touch with another piece end here
        // without an event.
        if (!pair || --pair->count > 0) return;
        if (_w._retyping) {
            // Dropped by a type change or a rebuilt shape; the simulation makes it again within two steps.
            if (pair->droppedAt == TouchPair::KEPT) ++_w._droppedPairs;
            // The pair stays in the table with a count of zero. BeginContact can revive it
            // quietly, otherwise FixedStep removes it and sends the exit.
            pair->droppedAt = _w._stepCount;
            return;
        }
        // Built before Remove, because it reads from the table entry that Remove takes away.
        ContactEvent e = ExitEvent(*pair);
        _w._touching.Remove(a, b);
        _w.QueueEvent(std::move(e));
    }

    void SayGoodbye(b2Joint* joint) override {
        // Box2D destroys a body's joints together with the body. With the pointer cleared,
        // DestroyJoint will not destroy the joint a second time, and SyncBeforeStep may build a
        // new one.
        if (auto* j = reinterpret_cast<FixedJoint2D*>(joint->GetUserData().pointer)) j->_joint = nullptr;
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* c = ColliderOf(fixture)) std::erase(c->_fixtures, fixture);
    }

private:
    static ContactEvent ExitEvent(const TouchPair& p) {
        ContactEvent e{};
        e.kind = p.sensor ? EventKind::TriggerExit : EventKind::CollisionExit;
        e.a = p.a;
        e.b = p.b;
        return e;
    }
    PhysicsWorld& _w;
};

// Decides by collision layer which fixtures may touch. Fixtures without a collider pass against
// everything.
class PhysicsWorld::Filter final : public b2ContactFilter {
public:
    explicit Filter(PhysicsWorld& w) : _w(w) {}
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return true;
        return _w.LayersCollide(a->CollisionLayer(), b->CollisionLayer());
    }

private:
    PhysicsWorld& _w;
};

// The layer matrix is copied from the defaults here, so a later SetDefaultLayerCollision does not
// change a world that already exists. The ground body keeps Box2D's default type, static, and
// serves as the anchor for joints that have no body on their own object.
PhysicsWorld::PhysicsWorld()
    : _world(std::make_unique<b2World>(b2Vec2(0, GRAVITY_Y))), _listener(std::make_unique<Listener>(*this)),
      _filter(std::make_unique<Filter>(*this)) {
    _world->SetContactListener(_listener.get());
    _world->SetDestructionListener(_listener.get());
    _world->SetContactFilter(_filter.get());
    b2BodyDef def;
    _ground = _world->CreateBody(&def);
    _layerMatrix = DefaultMatrix();
    _events.reserve(256);
    _scratchPairs.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (never normally: scenes go first) must not touch it.
    for (Rigidbody2D* b : _bodies) {
        b->_body = nullptr;
        b->_world = nullptr;
    }
    for (Collider2D* c : _colliders) {
        c->_body = nullptr;
        c->_fixtures.clear();
        c->_world = nullptr;
    }
    for (FixedJoint2D* j : _joints) {
        j->_joint = nullptr;
        j->_world = nullptr;
    }
    // Unhooked before the members are destroyed, so that taking down the Box2D world calls nothing
    // back into the listener.
    _world->SetDestructionListener(nullptr);
    _world->SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Get().System<PhysicsWorld>();
}

Vec2 PhysicsWorld::Gravity() const {
    b2Vec2 g = _world->GetGravity();
    return {g.x, g.y};
}

int PhysicsWorld::ContactCount() const {
    return _world->GetContactCount();
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    _world->SetGravity({gravity.x, gravity.y});
}

// The component lists hold plain pointers and do not own them, so each component has to be
// unregistered before it is freed.
void PhysicsWorld::Register(Rigidbody2D& body) {
    _bodies.push_back(&body);
}
void PhysicsWorld::Unregister(Rigidbody2D& body) {
    std::erase(_bodies, &body);
}
void PhysicsWorld::Register(Collider2D& collider) {
    _colliders.push_back(&collider);
}
void PhysicsWorld::Unregister(Collider2D& collider) {
    std::erase(_colliders, &collider);
}
void PhysicsWorld::Register(FixedJoint2D& joint) {
    _joints.push_back(&joint);
}
void PhysicsWorld::Unregister(FixedJoint2D& joint) {
    std::erase(_joints, &joint);
}

// Keeps the matrix symmetric: for layers 2 and 5 it changes bit 5 of row 2 and bit 2 of row 5, so
// LayersCollide gives the same answer in either order. Layers wrap to 0..31, so 34 counts as 2.
static void SetPair(std::array<uint32_t, 32>& m, int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    if (collide) {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

// Created on first use, so defaults can be set before any world exists. At first every layer
// collides with every other.
std::array<uint32_t, 32>& PhysicsWorld::DefaultMatrix() {
    static std::array<uint32_t, 32> m = [] {
        std::array<uint32_t, 32> all;
        all.fill(0xFFFFFFFFu);
        return all;
    }();
    return m;
}

void PhysicsWorld::SetDefaultLayerCollision(int a, int b, bool collide) { SetPair(DefaultMatrix(), a, b, collide); }

// Changes this world only, not the defaults. Refilter just marks existing contacts, so touches
// that are no longer allowed end during the next step and not inside this call.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    SetPair(_layerMatrix, a, b, collide);
    // Touches that exist are judged again against the new matrix.
    for (Collider2D* c : _colliders)
        for (b2Fixture* f : c->_fixtures) f->Refilter();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return (_layerMatrix[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u;
}

// The order matters: poses go in before the simulation and come out after it, and callbacks run
// last, when Box2D is unlocked and the transforms are up to date. A dt of zero or less is refused
// because both syncing and joint breaking divide by it.
void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    SyncBeforeStep(dt);
    // Makes QueueEvent store events without delivering them, since Box2D forbids creating or
    // destroying bodies while it steps.
    _stepping = true;
    _world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    _stepping = false;
    ++_stepCount;
    SyncAfterStep();
    // Touches dropped by a type change and not made again within two steps have really come apart.
    if (_droppedPairs > 0) {
        // Pairs are collected first, so that the table is not changed while ForEach walks it.
        _scratchPairs.clear();
        _touching.ForEach([&](TouchPair& p) {
            // A pair dropped at count 10 is kept after the next step (12 <= 11 is false) and
            // expires after the one following (12 <= 12).
            if (p.droppedAt != TouchPair::KEPT && p.droppedAt + 2 <= _stepCount) _scratchPairs.emplace_back(p.a, p.b);
        });
        for (auto [a, b] : _scratchPairs) {
            TouchPair* p = _touching.Find(a, b);
            ContactEvent e{};
            e.kind = p->sensor ? EventKind::TriggerExit : EventKind::CollisionExit;
            e.a = a;
            e.b = b;
            e.lifeA = a->Life();
            e.lifeB = b->Life();
            _touching.Remove(a, b);
            --_droppedPairs;
            // Added directly and not through QueueEvent, which would deliver at once now that the
            // step is over. This way the exit waits its turn behind the step's own events.
            _events.push_back(std::move(e));
        }
    }
    BreakJoints(dt);
    DispatchEvents();
}

// Builds waiting joints, then turns transform changes and requested moves into body motion.
// Dynamic bodies jump to the new pose. Others get the velocity that brings them there in one step,
// so they push what is in their way. Colliders with a body of their own are handled the same way
// at the end.
void PhysicsWorld::SyncBeforeStep(float dt) {
    for (size_t i = 0; i < _joints.size(); ++i) {
        FixedJoint2D& j = *_joints[i];
        if (!j._joint && !j._broken && j.IsActiveAndEnabled()) j.Build();
    }
    const float invDt = 1.0f / dt;
    for (Rigidbody2D* rb : _bodies) {
        b2Body* body = rb->_body;
        if (!body) continue;
        Transform& t = rb->GetTransform();
        // A version other than the one stored at the last sync means that code moved the object
        // since then.
        if (t.Version() != rb->_syncedVersion) {
            Vec3 p = t.Parent() ? t.Position() : t.LocalPosition();
            float angle = t.RotationZ();
            if (rb->_bodyType == RigidbodyType2D::Dynamic) {
                body->SetTransform({p.x, p.y}, angle * DEG2RAD);
                body->SetAwake(true);
            } else {
                // Replaces any move target that was already waiting: the transform wins.
                rb->_hasMove = rb->_hasRotate = true;
                rb->_moveTarget = {p.x, p.y};
                rb->_rotateTarget = angle;
            }
            rb->_syncedVersion = t.Version();
        }
        if (!rb->_hasMove && !rb->_hasRotate) continue;
        // A move without a rotation, or the reverse, keeps the body's current value for the other
        // part.
        b2Vec2 target = rb->_hasMove ? b2Vec2(rb->_moveTarget.x, rb->_moveTarget.y) : body->GetPosition();
        float targetAngle = rb->_hasRotate ? rb->_rotateTarget * DEG2RAD : body->GetAngle();
        if (rb->_bodyType == RigidbodyType2D::Dynamic) {
            body->SetTransform(target, targetAngle);
            rb->_hasMove = rb->_hasRotate = false;
            continue;
        }
        if (body->GetType() == b2_staticBody) {
            // A static body moved by code becomes kinematic for good, so it can carry a velocity.
            BeginRetype();
            // SetType destroys the body's contacts. Between the two retype calls EndContact parks
            // those pairs, so receivers do not hear a false exit and enter.
            body->SetType(b2_kinematicBody);
            EndRetype();
        }
        if (!rb->_moving) {
            b2Vec2 v = body->GetLinearVelocity();
            // The velocity set below exists only for this step; SyncAfterStep puts the saved one
            // back.
            rb->_savedVelocity = {v.x, v.y};
            rb->_savedAngular = body->GetAngularVelocity();
        }
        rb->_moving = true;
        // Covers the whole distance in one step: 0.1 units with a dt of 0.02 gives a velocity of
        // 5.
        body->SetLinearVelocity(invDt * (target - body->GetPosition()));
        body->SetAngularVelocity((targetAngle - body->GetAngle()) * invDt);
        rb->_moveTarget = {target.x, target.y};
        // From here until SyncAfterStep the target is in radians, while a target set from a
        // transform is in degrees. Clearing _hasRotate keeps it from being converted again.
        rb->_rotateTarget = targetAngle;
        rb->_hasMove = rb->_hasRotate = false;
    }
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider2D* c = _colliders[i];
        if (!c->_body) continue;
        Transform& t = c->GetTransform();
        if (t.Version() == c->_syncedVersion) continue;
        c->_syncedVersion = t.Version();
        Vec2 pos, scale;
        float angle;
        c->ComputeRelativePose(pos, angle, scale);
        // On a shared body, the collider's offset and angle are part of its fixtures, so a change
        // in either needs a rebuild. On its own body the pose belongs to the body, and only a
        // change of scale does.
        const bool shapeChanged =
            scale != c->_relScale || (!c->_ownsBody && (pos != c->_relPosition || angle != c->_relAngle));
        if (shapeChanged) {
            c->Refresh();
            continue;
        }
        if (!c->_ownsBody) continue;
        Vec3 p = t.Position();
        b2Body* body = c->_body;
        if (body->GetType() == b2_staticBody) {
            BeginRetype();
            body->SetType(b2_kinematicBody);
            EndRetype();
        }
        // No velocity is saved as for rigidbodies, because an own body is simply stopped after the
        // step.
        c->_moving = true;
        c->_target = {p.x, p.y};
        c->_targetAngle = t.RotationZ() * DEG2RAD;
        body->SetLinearVelocity(invDt * (b2Vec2(p.x, p.y) - body->GetPosition()));
        body->SetAngularVelocity((c->_targetAngle - body->GetAngle()) * invDt);
    }
}

// Settles bodies that were moved by code, then copies simulated poses into the transforms. Each
// write records the new transform version; otherwise the next SyncBeforeStep would take the
// simulation's own result for a move by code.
void PhysicsWorld::SyncAfterStep() {
    for (Rigidbody2D* rb : _bodies) {
        b2Body* body = rb->_body;
        if (!body) continue;
        if (rb->_moving) {
            // Lands exactly on the target, since rounding and Box2D's limit on movement per step
            // can leave the body short of it.
            body->SetTransform({rb->_moveTarget.x, rb->_moveTarget.y}, rb->_rotateTarget);
            body->SetLinearVelocity({rb->_savedVelocity.x, rb->_savedVelocity.y});
            body->SetAngularVelocity(rb->_savedAngular);
            rb->_moving = false;
        }
        if (rb->_bodyType == RigidbodyType2D::Static || !body->IsEnabled()) continue;
        const b2Vec2 p = body->GetPosition();
        const float a = body->GetAngle();
        // A body at rest writes nothing, which leaves its transform's version alone and spares its
        // children an update.
        if (p.x == rb->_lastPose.x && p.y == rb->_lastPose.y && a == rb->_lastAngle) continue;
        rb->_lastPose = {p.x, p.y};
        rb->_lastAngle = a;
        Transform& t = rb->GetTransform();
        if (rb->_syncedVersion != t.Version()) continue; // moved by code meanwhile: the code wins next step
        if (!t.Parent()) {
            // A root object: its local pose is its world pose, and no matrix needs working out.
            Vec3 lp = t.LocalPosition();
            // The simulation knows only x and y, so the object's depth is kept.
            t.SetLocalPosition({p.x, p.y, lp.z});
            if (!rb->_freezeRotation) {
                Vec3 r = t.LocalRotation();
                t.SetLocalRotation({r.x, r.y, a / DEG2RAD});
            }
        } else {
            Vec3 wp = t.Position();
            t.SetPosition({p.x, p.y, wp.z});
            if (!rb->_freezeRotation) {
                Vec3 r = t.Rotation();
                t.SetRotation({r.x, r.y, a / DEG2RAD});
            }
        }
        rb->_syncedVersion = t.Version();
    }
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider2D* c = _colliders[i];
        if (!c->_body) continue;
        if (c->_moving) {
            // As with rigidbodies, the exact target replaces the simulated pose. Zero velocity
            // then keeps the collider still until code moves it again.
            c->_body->SetTransform({c->_target.x, c->_target.y}, c->_targetAngle);
            c->_body->SetLinearVelocity({0, 0});
            c->_body->SetAngularVelocity(0);
            c->_moving = false;
        }
        // Children carried by their body's move were moved by the simulation, not by code.
        if (!c->_ownsBody && c->_attached && c->_attached->_syncedVersion == c->_attached->GetTransform().Version())
            c->_syncedVersion = c->GetTransform().Version();
    }
}

// Stores each joint's load from the last step and breaks those above their limits. Box2D turns its
// impulse into a force with 1/dt: an impulse of 0.4 at a dt of 0.02 is a force of 20. The default
// limits are infinite and cannot be exceeded.
void PhysicsWorld::BreakJoints(float dt) {
    const float invDt = 1.0f / dt;
    // Goes by index because an onJointBreak handler may add joints, which can move the list's
    // storage.
    for (size_t i = 0; i < _joints.size(); ++i) {
        FixedJoint2D& j = *_joints[i];
        if (!j._joint) continue;
        b2Vec2 f = j._joint->GetReactionForce(invDt);
        j._reactionForce = {f.x, f.y};
        j._reactionTorque = j._joint->GetReactionTorque(invDt);
        const float force = f.Length();
        if (force > j.breakForce || std::fabs(j._reactionTorque) > j.breakTorque) {
            j.DestroyJoint();
            // Set before the handler runs, and keeps SyncBeforeStep from building the joint again
            // while the component still exists.
            j._broken = true;
            // Passes the force even when it was the torque that broke the joint.
            j.onJointBreak.Raise(force);
            Engine::Get().Destroy(j);
        }
    }
}

// Ends the remaining touches of a collider whose fixtures are gone. With no dropped pairs there is
// nothing to do, as EndContact has already reported the others.
void PhysicsWorld::ForgetCollider(const Collider2D& collider) {
    // Its pieces are gone; touches waiting to be made again never will be.
    if (_droppedPairs == 0) return;
    _scratchPairs.clear();
    _touching.ForEach([&](TouchPair& p) {
        if (p.a == &collider || p.b == &collider) _scratchPairs.emplace_back(p.a, p.b);
    });
    for (auto [a, b] : _scratchPairs) {
        TouchPair* p = _touching.Find(a, b);
        if (!p) continue;
        ContactEvent e{};
        e.kind = p->sensor ? EventKind::TriggerExit : EventKind::CollisionExit;
        e.a = a;
        e.b = b;
        // Only parked pairs are in the dropped count, so a pair that was still live must not lower
        // it.
        if (p->droppedAt != TouchPair::KEPT) --_droppedPairs;
        _touching.Remove(a, b);
        QueueEvent(std::move(e));
    }
}

void PhysicsWorld::QueueEvent(ContactEvent&& e) {
    // The life records are taken now, so that DispatchEvents can tell whether a collider died
    // while its event was waiting.
    e.lifeA = e.a->Life();
    e.lifeB = e.b->Life();
    _events.push_back(std::move(e));
    // Outside a step (a collider switched off or destroyed) the leave is told at once, while both still exist.
    if (!_stepping && !_dispatching) DispatchEvents();
}

// Delivers each event twice, once from each side. A nested call returns at once, and events queued
// by callbacks are picked up by the running loop, which reads the size anew each turn.
void PhysicsWorld::DispatchEvents() {
    if (_dispatching) return;
    _dispatching = true;
    for (size_t i = 0; i < _events.size(); ++i) {
        // A copy, because a callback may queue more events and move the vector's storage.
        ContactEvent e = _events[i];
        if (!e.lifeA->alive || !e.lifeB->alive) continue;
        Deliver(e, false);
        // Checked again, since the first side's callbacks may have destroyed either collider.
        if (!e.lifeA->alive || !e.lifeB->alive) continue;
        Deliver(e, true);
    }
    _events.clear();
    _dispatching = false;
}

namespace {

// Components added by a callback are not called for this event, because the count is fixed at the
// start. The second bound stops the loop if a callback shortens the list.
template <class Fn> void ForActiveComponents(Object& o, Fn&& fn) {
    if (!o.ActiveInHierarchy()) return;
    const auto& comps = o.Components();
    const size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.IsActiveAndEnabled()) fn(c);
    }
}

} // namespace

// Calls the callbacks on one side of an event, first on the collider's own object and then on its
// dynamic body's object if that is a different one. Events are stored as seen from a, so the
// reversed delivery negates the relative velocity and the normals.
void PhysicsWorld::Deliver(const ContactEvent& e, bool reversed) {
    Collider2D& self = reversed ? *e.b : *e.a;
    Collider2D& other = reversed ? *e.a : *e.b;
    Object& selfObject = self.GetObject();
    Rigidbody2D* selfBody = self.AttachedRigidbody();
    // The body's object hears its colliders' contacts too when it is not the collider's own object.
    Object* bodyObject =
        selfBody && &selfBody->GetObject() != &selfObject && selfBody->BodyType() == RigidbodyType2D::Dynamic
            ? &selfBody->GetObject()
            : nullptr;
    auto send = [&](Object& target) {
        switch (e.kind) {
        case EventKind::TriggerEnter:
            ForActiveComponents(target, [&](Component& c) { c.OnTriggerEnter2D(other); });
            break;
        case EventKind::TriggerExit:
            ForActiveComponents(target, [&](Component& c) { c.OnTriggerExit2D(other); });
            break;
        case EventKind::CollisionEnter:
        // An exit event is filled with only its kind and the two colliders, so its callback gets
        // no contact points.
        case EventKind::CollisionExit: {
            Collision2D col;
            col.collider = &other;
            col.rigidbody = other.AttachedRigidbody();
            col.otherCollider = &self;
            col.otherRigidbody = selfBody;
            col.relativeVelocity = reversed ? -e.relativeVelocity : e.relativeVelocity;
            col.contactCount = e.contactCount;
            for (size_t i = 0; i < static_cast<size_t>(e.contactCount); ++i) {
                col.contacts[i] = e.contacts[i];
                if (reversed) col.contacts[i].normal = -col.contacts[i].normal;
            }
            if (e.kind == EventKind::CollisionEnter)
                ForActiveComponents(target, [&](Component& c) { c.OnCollisionEnter2D(col); });
            else
                ForActiveComponents(target, [&](Component& c) { c.OnCollisionExit2D(col); });
            break;
        }
        }
    };
    send(selfObject);
    if (bodyObject) send(*bodyObject);
}

namespace {

// Box2D reports fixtures whose bounding boxes meet the query box, so TestPoint makes the exact
// check. Returning true keeps the search going in every case.
class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 p, uint32_t mask, std::vector<Collider2D*>& out) : _p(p), _mask(mask), _out(out) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        // Queries go by the object's layer, not by the CollisionLayer that decides contacts.
        if (!c || !((_mask >> (c->GetObject().Layer() & 31)) & 1u)) return true;
        if (!f->TestPoint(_p)) return true;
        // A collider made of several pieces may report more than one of them, but is listed once.
        if (std::find(_out.begin(), _out.end(), c) == _out.end()) _out.push_back(c);
        return true;
    }

private:
    b2Vec2 _p;
    uint32_t _mask;
    std::vector<Collider2D*>& _out;
};

// Finds the nearest hit. Box2D reports fixtures in no particular order; returning the fraction
// cuts the ray at that hit, so a later report can only be as near or nearer and may replace it.
// Returning -1 skips a fixture and leaves the ray as it was.
class RayQuery final : public b2RayCastCallback {
public:
    RayQuery(uint32_t mask, bool triggers) : _mask(mask), _triggers(triggers) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!c || (f->IsSensor() && !_triggers) || !((_mask >> (c->GetObject().Layer() & 31)) & 1u)) return -1;
        hit = c;
        hitPoint = point;
        hitNormal = normal;
        hitFraction = fraction;
        return fraction;
    }
    Collider2D* hit = nullptr;
    b2Vec2 hitPoint{0, 0}, hitNormal{0, 0};
    float hitFraction = 1;

private:
    uint32_t _mask;
    bool _triggers;
};

} // namespace

// Replaces the contents of out. The tiny box only selects candidates, while the exact test uses
// the point itself. Triggers are included.
void PhysicsWorld::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, uint32_t layerMask) const {
    out.clear();
    b2Vec2 p(point.x, point.y);
    PointQuery q(p, layerMask, out);
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    _world->QueryAABB(&q, box);
}

namespace {

struct DrawKey {
    int layer;
    int order;
};

DrawKey DrawKeyOf(const Object& o) {
    // The object's own renderer, else the first in its children; without one it sorts as a default renderer.
    const Renderer* r = o.GetComponent<Renderer>();
    if (!r) r = o.GetComponentInChildren<Renderer>();
    return r ? DrawKey{r->SortingLayerOrder(), r->sortingOrder} : DrawKey{1, 0};
}

} // namespace

// Compares sorting layer, then order, then depth, where the smaller z is on top. An order of 3
// beats 2 in the same layer whatever the depth. If an order hook is set, its value replaces all
// three. Remaining ties go to the higher instance id.
bool PhysicsWorld::IsDrawnAbove(const Object& a, const Object& b) const {
    if (_orderHook) {
        double ka = _orderHook(a), kb = _orderHook(b);
        if (ka != kb) return ka > kb;
    } else {
        const DrawKey da = DrawKeyOf(a), db = DrawKeyOf(b);
        if (da.layer != db.layer) return da.layer > db.layer;
        if (da.order != db.order) return da.order > db.order;
        float za = a.GetTransform().Position().z, zb = b.GetTransform().Position().z;
        if (za != zb) return za < zb;
    }
    return a.InstanceId() > b.InstanceId();
}

// Returns the hit collider whose object is drawn on top, or null if there is none. The list is
// kept per thread, so repeated queries reuse its memory.
Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask) const {
    thread_local std::vector<Collider2D*> hits;
    if (hits.capacity() < 64) hits.reserve(64);
    OverlapPointAll(point, hits, layerMask);
    Collider2D* best = nullptr;
    for (Collider2D* c : hits)
        if (!best || IsDrawnAbove(c->GetObject(), best->GetObject())) best = c;
    return best;
}

// The direction need not have unit length: (3,4) with a distance of 10 is scaled by 10/5 and ends
// at (6,8) from the origin. A hit at fraction 0.25 then has a distance of 2.5. A zero direction or
// a distance of zero or less returns an empty result.
RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                   bool hitTriggers) const {
    RaycastHit2D result;
    const float len = direction.Length();
    if (len <= 0 || distance <= 0) return result;
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2 = p1 + (distance / len) * b2Vec2(direction.x, direction.y);
    // A ray too short to move its end point in float (a tiny step far from the origin) hits nothing; Box2D
    // refuses a ray of no length.
    if ((p2 - p1).LengthSquared() <= 0.0f) return result;
    RayQuery q(layerMask, hitTriggers);
    _world->RayCast(&q, p1, p2);
    if (!q.hit) return result;
    result.collider = q.hit;
    result.point = {q.hitPoint.x, q.hitPoint.y};
    result.normal = {q.hitNormal.x, q.hitNormal.y};
    result.distance = q.hitFraction * distance;
    return result;
}

} // namespace lw
