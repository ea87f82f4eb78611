/*
 * Keeps a collider's Box2D fixtures in step with its settings and its place in the object tree.
 * Attach picks a body, either that of the nearest Rigidbody2D up the parents or a static one of
 * its own, and has the subclass's BuildShapes feed a FixtureBuilder that bakes offset, rotation
 * and scale into the points. Detach undoes this, and Refresh runs both for changes that alter the
 * baked shape. The fixture list and the body pointer are filled and emptied together, so a
 * collider without a body has no fixtures.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"

namespace lw {

namespace {

constexpr float MIN_SEGMENT = 0.006f; // shorter edges are rejected by the simulation

// Turns the collider's local shapes into fixtures on its body, through the object's world transform and back
// into the body's frame (which has no scale).
class FixtureBuilder final : public ShapeBuilder {
public:
    // The angle is negated because points are turned from world axes back into the body's.
    FixtureBuilder(Collider2D& c, b2Body& body, const Mat4& toWorld, Vec2 offset, Vec2 bodyPos, float bodyAngle,
                   float radiusScale, const b2FixtureDef& def, std::vector<b2Fixture*>& out)
        : _body(body), _toWorld(toWorld), _offset(offset), _bodyPos(bodyPos), _cos(std::cos(-bodyAngle)),
          _sin(std::sin(-bodyAngle)), _radiusScale(radiusScale), _def(def), _out(out) {
        // Each fixture carries its collider's address, so a fixture can be traced back to the
        // collider.
        _def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    }

    void Circle(Vec2 center, float radius) override {
        b2CircleShape s;
        s.m_p = ToBody(center);
        // A circle cannot be stretched, so one factor scales it: radius 0.5 under scale (2, -3)
        // becomes 1.5. The floor keeps a zero scale from giving a zero radius.
        s.m_radius = std::max(radius * _radiusScale, 1e-4f);
        Add(s);
    }
    void Polygon(std::span<const Vec2> points) override {
        if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return;
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < points.size(); ++i)
            v[i] = ToBody(points[i]);
        // Box2D needs a polygon with real area; a degenerate one (zero scale, repeated points) is left out.
        float area = 0;
        // The sum is twice the signed area, 2 for a unit box. Its sign flips under a mirrored
        // scale, hence the absolute value in the test.
        for (size_t i = 0; i < points.size(); ++i)
            area += b2Cross(v[i], v[(i + 1) % points.size()]);
        if (std::fabs(area) < 1e-5f) return;
        // Box2D welds vertices closer than half its linear slop, which could leave too few
        // corners. The distances are squared, so the half becomes 0.25.
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j)
                if (b2DistanceSquared(v[i], v[j]) < 0.25f * b2_linearSlop * b2_linearSlop) return;
        b2PolygonShape s;
        s.Set(v, static_cast<int32>(points.size()));
        Add(s);
    }
    void Chain(std::span<const Vec2> points, bool loop) override {
        std::vector<b2Vec2> v;
        v.reserve(points.size());
        for (const Vec2& p : points) {
            b2Vec2 q = ToBody(p);
            if (v.empty() || b2DistanceSquared(v.back(), q) > MIN_SEGMENT * MIN_SEGMENT) v.push_back(q);
        }
        // A loop closes itself, so a last point lying on the first would add an edge that is too
        // short.
        if (loop && v.size() > 2 && b2DistanceSquared(v.back(), v.front()) <= MIN_SEGMENT * MIN_SEGMENT) v.pop_back();
        if (v.size() < 2 || (loop && v.size() < 3)) return;
        // A chain collides smoothly over its joints (no catching on the seams) but from one side only, so the
        // line is laid twice, once each way: bodies meet it from either side. Single two-sided edges would meet
        // both sides with half the pieces, but kick a body sliding along the line up at every joint.
        for (int pass = 0; pass < 2; ++pass) {
            b2ChainShape s;
            const int32 n = static_cast<int32>(v.size());
            if (loop) {
                s.CreateLoop(v.data(), n);
            } else {
                // The neighbour points beyond both ends continue the end edges straight on: a line
                // starting (0, 0), (1, 0) gets (-1, 0) before it. They are worked out again for
                // the reversed pass.
                const b2Vec2 before = v[0] + (v[0] - v[1]);
                const b2Vec2 after = v[v.size() - 1] + (v[v.size() - 1] - v[v.size() - 2]);
                s.CreateChain(v.data(), n, before, after);
            }
            Add(s);
            std::reverse(v.begin(), v.end());
        }
    }

private:
    // Local point plus offset goes to world, then relative to the body, then is turned back by the
    // body's angle. With the body at (2, 0) turned 90 degrees, world point (2, 1) becomes (1, 0).
    b2Vec2 ToBody(Vec2 local) const {
        Vec3 w = _toWorld.MultiplyPoint({local.x + _offset.x, local.y + _offset.y, 0});
        float dx = w.x - _bodyPos.x, dy = w.y - _bodyPos.y;
        return {_cos * dx - _sin * dy, _sin * dx + _cos * dy};
    }
    void Add(const b2Shape& s) {
        _def.shape = &s;
        // Box2D copies the shape, so the callers can pass one from their stack.
        _out.push_back(_body.CreateFixture(&_def));
    }

    b2Body& _body;
    const Mat4& _toWorld;
    Vec2 _offset;
    Vec2 _bodyPos;
    float _cos, _sin, _radiusScale;
    b2FixtureDef _def;
    std::vector<b2Fixture*>& _out;
};

} // namespace

void Collider2D::Reflect(Reflector& r) {
    r.Field("isTrigger", _isTrigger);
    r.Field("offset", _offset);
    r.Field("friction", _friction);
    r.Field("bounciness", _bounciness);
    r.Field("collisionLayer", _collisionLayerName);
    if (r.IsReading()) {
        // -1 means the object's own layer is used. An unknown name that yields a negative number
        // is logged and falls back the same way.
        _collisionLayer = _collisionLayerName.empty() ? -1 : Layers::NameToLayer(_collisionLayerName);
        if (!_collisionLayerName.empty() && _collisionLayer < 0)
            Log::Error("[Collider2D] Unknown collision layer {0}", _collisionLayerName);
        Refresh();
    }
}

int Collider2D::CollisionLayer() const {
    return _collisionLayer >= 0 ? _collisionLayer : GetObject().Layer();
}

void Collider2D::SetCollisionLayer(int layer) {
    // Layers wrap into 0 to 31, so 33 becomes 1; any negative value returns to the object's layer.
    _collisionLayer = layer < 0 ? -1 : layer & 31;
    _collisionLayerName = _collisionLayer < 0 ? std::string{} : Layers::LayerToName(_collisionLayer);
    // Existing touches are judged again against the matrix.
    for (b2Fixture* f : _fixtures) f->Refilter();
}

void Collider2D::OnEnable() {
    // Registration happens once and outlasts disabling; only OnDestroy ends it.
    if (!_world) {
        _world = &PhysicsWorld::Get();
        _world->Register(*this);
    }
    Attach();
}

void Collider2D::OnDisable() {
    Detach();
}

void Collider2D::OnDestroy() {
    // Detach must come first, as it needs the world pointer to destroy a body the collider owns.
    Detach();
    if (_world) _world->Unregister(*this);
    _world = nullptr;
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    Refresh();
}
void Collider2D::SetOffset(Vec2 offset) {
    _offset = offset;
    Refresh();
}
void Collider2D::SetFriction(float friction) {
    _friction = friction;
    // Friction is no part of the shape, so the fixtures take it in place without a rebuild.
    for (b2Fixture* f : _fixtures)
        f->SetFriction(friction);
}
void Collider2D::SetBounciness(float bounciness) {
    _bounciness = bounciness;
    for (b2Fixture* f : _fixtures)
        f->SetRestitution(bounciness);
}

void Collider2D::Refresh() {
    // Without a body there is nothing to rebuild; the next Attach reads the current values.
    if (!_world || !_body) return;
    // A rebuilt shape keeps its touches: the pairs wait for the new pieces instead of leaving.
    const bool nested = _world->_retyping;
    _world->BeginRetype();
    Detach();
    Attach();
    if (!nested) _world->EndRetype();
}

// Gives the collider's position and angle in the frame of the rigidbody it is attached to, with
// the angle in degrees. On its own body, or unattached, the pose is zero, but the scale is still
// filled in.
void Collider2D::ComputeRelativePose(Vec2& position, float& angle, Vec2& scale) const {
    const Transform& t = GetTransform();
    Vec3 ls = t.LossyScale();
    scale = {ls.x, ls.y};
    if (_ownsBody || !_attached) {
        position = {};
        angle = 0;
        return;
    }
    const Transform& bt = _attached->GetTransform();
    Vec3 d = t.Position() - bt.Position();
    float a = -bt.RotationZ() * DEG2RAD;
    position = {std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y};
    angle = t.RotationZ() - bt.RotationZ();
}

void Collider2D::Attach() {
    // An existing body ends the call here, so attaching twice cannot double the fixtures.
    if (!_world || _body || !IsActiveAndEnabled()) return;
    b2World& world = _world->World();
    Transform& t = GetTransform();
    _attached = nullptr;
    // The search starts at the collider's own object and passes over a Rigidbody2D that has no
    // body yet.
    for (Transform* tr = &t; tr && !_attached; tr = tr->Parent())
        if (auto* rb = tr->GetObject().GetComponent<Rigidbody2D>(); rb && rb->Body()) _attached = rb;

    Vec2 bodyPos;
    float bodyAngle;
    if (_attached) {
        _body = _attached->Body();
        _ownsBody = false;
        const Transform& bt = _attached->GetTransform();
        Vec3 bp = bt.Position();
        bodyPos = {bp.x, bp.y};
        bodyAngle = bt.RotationZ() * DEG2RAD;
    } else {
        Vec3 p = t.Position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = t.RotationZ() * DEG2RAD;
        _body = world.CreateBody(&def);
        _ownsBody = true;
        bodyPos = {p.x, p.y};
        bodyAngle = def.angle;
    }
    // Must follow the choice of body, since the result depends on the owner flag and the attached
    // rigidbody; the radius scale below uses the scale it stores.
    ComputeRelativePose(_relPosition, _relAngle, _relScale);
    _syncedVersion = t.Version();

    b2FixtureDef def;
    def.density = 1;
    def.friction = _friction;
    def.restitution = _bounciness;
    def.isSensor = _isTrigger;
    const float radiusScale = std::max(std::fabs(_relScale.x), std::fabs(_relScale.y));
    FixtureBuilder builder(*this, *_body, t.LocalToWorld(), _offset, bodyPos, bodyAngle, radiusScale, def, _fixtures);
    BuildShapes(builder);
    // Box2D recomputes a body's mass as fixtures with density are added, so the rigidbody applies
    // its own afterwards.
    if (_attached) _attached->ApplyMass();
}

void Collider2D::Detach() {
    if (!_body) return;
    // The members are cleared before anything is destroyed because Box2D reports ended contacts
    // during the destroy calls. Code run from there finds the collider already detached, and a
    // nested Detach returns at once.
    b2Body* body = _body;
    Rigidbody2D* attached = _attached;
    _body = nullptr;
    _attached = nullptr;
    // Destroying the fixtures ends their touches; the leave events go out at once, while this collider lives.
    if (_ownsBody) {
        // Destroying the body destroys its fixtures too, so the pointers are only dropped.
        _fixtures.clear();
        if (_world) _world->World().DestroyBody(body);
    } else {
        std::vector<b2Fixture*> fixtures;
        fixtures.swap(_fixtures);
        for (b2Fixture* f : fixtures)
            body->DestroyFixture(f);
        // Removing fixtures resets the mass as well, so it is applied again, provided the
        // rigidbody still has this same body.
        if (attached && attached->Body() == body) attached->ApplyMass();
    }
    _ownsBody = false;
    _moving = false;
    // During a retype the world keeps its record of this collider, so that touches can carry over
    // to the rebuilt fixtures.
    if (_world && !_world->_retyping) _world->ForgetCollider(*this);
}

// A disabled collider has no fixtures and contains no point. Box2D chains have no inside, so they
// never report a hit either.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    for (const b2Fixture* f : _fixtures)
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

} // namespace lw
