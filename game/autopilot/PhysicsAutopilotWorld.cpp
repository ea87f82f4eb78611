/*
 * Answers the planner's questions about blocked paths and free space, treating still and moving
 * things apart. Still colliders are found by raycasts at query time, while Refresh() copies
 * smashers, cogs and other moving bodies into lists that are tested as boxes and circles at a
 * predicted time. Refresh() has to run before the queries of a frame: they read those lists and
 * follow the smasher pointers kept in them.
 */
#include "game/autopilot/PhysicsAutopilotWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/RotatingCog.h"
#include "game/world/Smasher.h"

namespace lw {

PhysicsAutopilotWorld::PhysicsAutopilotWorld(float guideRadius, uint32_t layerMask)
    : _radius(guideRadius), _mask(layerMask) {}

namespace {

bool Ignored(const Object& o) { return o.CompareTag("Guide") || o.CompareTag("Wisp"); }

/// Moving things are planned for by prediction, not by where the ray finds them now.
bool Moving(const Collider2D& c) {
    // A collider without a body counts as still; a kinematic or dynamic one counts as moving even
    // while at rest.
    const Rigidbody2D* body = c.AttachedRigidbody();
    return body && body->BodyType() != RigidbodyType2D::Static;
}

/// The first still, solid collider along the ray: moving ones are looked through.
RaycastHit2D StillHit(Vec2 origin, Vec2 dir, float distance, uint32_t mask) {
    auto& world = PhysicsWorld::Get();
    for (int tries = 0; tries < 6 && distance > 0; ++tries) {
        RaycastHit2D hit = world.Raycast(origin, dir, distance, mask);
        if (!hit) return hit;
        if (!Ignored(hit.collider->GetObject()) && !Moving(*hit.collider)) return hit;
        // Goes on 0.02 beyond the ignored hit, so the next ray does not begin on the same point. A
        // hit at 1.5 on a ray of 4 leaves 2.48 to search.
        float step = hit.distance + 0.02f;
        origin = origin + dir * step;
        distance -= step;
    }
    return {};
}

bool SegmentHitsBox(Vec2 a, Vec2 b, Vec2 centre, Vec2 half) {
    // Slab test of the segment against the box.
    float t0 = 0, t1 = 1;
    Vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        float p = axis ? a.y : a.x, dp = axis ? d.y : d.x;
        float lo = (axis ? centre.y : centre.x) - (axis ? half.y : half.x);
        float hi = (axis ? centre.y : centre.x) + (axis ? half.y : half.x);
        // Along an axis with almost no movement the division below would blow up, so only the
        // start's place between the two sides counts.
        if (std::fabs(dp) < 1e-6f) {
            if (p < lo || p > hi) return false;
            continue;
        }
        // Shares of the segment at which it crosses the two sides: from 0 to 4 against a box from
        // 1 to 3 gives 0.25 and 0.75. Moving the other way yields them reversed, hence the swap.
        float e0 = (lo - p) / dp, e1 = (hi - p) / dp;
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
        // Entering one axis's range after leaving the other's means the segment is never inside
        // both at once.
        if (t0 > t1) return false;
    }
    return true;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len2 = Vec2::Dot(d, d);
    // The clamp keeps the nearest point between a and b; a segment of no length falls back to a.
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return Vec2::Distance(p, a + d * t);
}

} // namespace

void PhysicsAutopilotWorld::Refresh() {
    _smashers.clear();
    _loose.clear();
    Engine& engine = Engine::Get();
    // Objects already covered as a smasher or cog part. The body loop skips them, or they would be
    // added again as loose circles.
    std::vector<const Object*> handled;
    for (Smasher* s : engine.FindObjectsOfType<Smasher>()) {
        Object* c = s->container.Get();
        if (!c) continue;
        auto* box = c->GetComponent<BoxCollider2D>();
        Vec3 scale = c->GetTransform().LossyScale();
        // A mirrored object has a negative scale, which would turn the half size negative without
        // fabs.
        Vec2 half = box ? Vec2{box->Size().x * std::fabs(scale.x), box->Size().y * std::fabs(scale.y)} * 0.5f
                        : Vec2{1, 1};
        Vec3 world = c->GetTransform().Position();
        // Stores the height without the container's local offset, so that a predicted local y can
        // be added later: world 5 and local 2 give base 3, and a predicted -1 puts the block at 2.
        // This relies on a parent that is neither scaled nor rotated.
        _smashers.push_back({s, world.x, world.y - c->GetTransform().LocalPosition().y, half});
        handled.push_back(c);
    }
    // A turning cog is the circle its teeth sweep.
    for (RotatingCog* cog : engine.FindObjectsOfType<RotatingCog>()) {
        std::vector<Collider2D*> parts;
        cog->GetObject().GetComponentsInChildren<Collider2D>(parts);
        Vec2 centre = cog->GetTransform().Position().XY();
        float r = 0;
        for (Collider2D* part : parts) {
            Vec2 p = part->GetTransform().Position().XY();
            float extent = 0.3f;
            if (auto* bc = dynamic_cast<BoxCollider2D*>(part)) extent = bc->Size().Length() * 0.5f;
            if (auto* cc = dynamic_cast<CircleCollider2D*>(part)) extent = cc->Radius();
            // The furthest reach of a part sets the radius: a 0.6 by 0.8 box centred 2 units out
            // at scale 1 reaches 2.5.
            r = std::max(r, Vec2::Distance(p, centre) + extent * part->GetTransform().LossyScale().x);
            handled.push_back(&part->GetObject());
        }
        _loose.push_back({centre, {}, {}, r});
    }
    // Everything else that moves: where it is, its speed, and gravity if it falls.
    Vec2 g = PhysicsWorld::Get().Gravity();
    for (Rigidbody2D* body : engine.FindObjectsOfType<Rigidbody2D>()) {
        if (body->BodyType() == RigidbodyType2D::Static || Ignored(body->GetObject()) || !body->Simulated()) continue;
        if (std::find(handled.begin(), handled.end(), &body->GetObject()) != handled.end()) continue;
        auto* circle = body->GetObject().GetComponent<CircleCollider2D>();
        auto* box = body->GetObject().GetComponent<BoxCollider2D>();
        // Past this check at least one solid collider exists, so the radius below can use the box
        // when there is no circle.
        if ((!circle || circle->IsTrigger()) && (!box || box->IsTrigger())) continue;
        float r = circle ? circle->Radius() : box->Size().Length() * 0.5f;
        bool falls = body->BodyType() == RigidbodyType2D::Dynamic;
        // Kinematic bodies get zero gravity and are predicted at constant velocity.
        _loose.push_back({body->Position(), body->Velocity(), falls ? g * body->GravityScale() : Vec2{},
                          r * body->GetTransform().LossyScale().x});
    }
}

bool PhysicsAutopilotWorld::StillBlocked(Vec2 a, Vec2 b) const {
    Vec2 d = b - a;
    float len = d.Length();
    // Too short a stretch has no usable direction, and dividing by its length would fail.
    if (len < 1e-5f) return false;
    Vec2 dir = d / len;
    Vec2 normal{-dir.y, dir.x};
    // The guide's swept circle, approximated by its centre line and two lines at its rim.
    for (float side : {0.0f, 1.0f, -1.0f}) {
        Vec2 o = a + normal * (side * _radius);
        // The extra _radius covers the front rim of the circle when its centre reaches b.
        if (StillHit(o, dir, len + _radius, _mask)) return true;
    }
    return false;
}

bool PhysicsAutopilotWorld::Blocked(Vec2 a, Vec2 b) const { return BlockedAt(a, b, 0); }

bool PhysicsAutopilotWorld::BlockedAt(Vec2 a, Vec2 b, float t) const {
    if (StillBlocked(a, b)) return true;
    for (const SmasherBox& s : _smashers) {
        // Check where the block is at both ends of this stretch of the path.
        for (float when : {std::max(0.0f, t - 0.1f), t}) {
            Vec2 centre{s.x, s.baseY + s.smasher->PredictLocalY(when)};
            // Growing the box by the guide's radius lets the guide be tested as a bare line.
            if (SegmentHitsBox(a, b, centre, s.half + Vec2{_radius, _radius})) return true;
        }
    }
    for (const Loose& l : _loose) {
        // Constant acceleration from the refreshed state: with gravity -10, half a second adds a
        // drop of 1.25.
        Vec2 at = l.position + l.velocity * t + l.gravity * (0.5f * t * t);
        if (SegmentDistance(at, a, b) < l.radius + _radius) return true;
    }
    return false;
}

float PhysicsAutopilotWorld::Clearance(Vec2 p, float maxDistance) const {
    // Starting at maxDistance caps the answer, which is also the result in open space.
    float best = maxDistance;
    for (Vec2 dir : {Vec2{0, 1}, Vec2{0, -1}, Vec2{0.7071f, 0.7071f}, Vec2{0.7071f, -0.7071f}, Vec2{1, 0}}) {
        RaycastHit2D hit = StillHit(p, dir, maxDistance + _radius, _mask);
        if (hit) best = std::min(best, std::max(0.0f, hit.distance - _radius));
    }
    for (const SmasherBox& s : _smashers) {
        Vec2 c{s.x, s.baseY + s.smasher->PredictLocalY(0)};
        // The gap on each axis is zero within the box's span, so gaps of 3 and 4 make a corner
        // distance of 5.
        Vec2 d{std::max(0.0f, std::fabs(p.x - c.x) - s.half.x), std::max(0.0f, std::fabs(p.y - c.y) - s.half.y)};
        best = std::min(best, std::max(0.0f, d.Length() - _radius));
    }
    for (const Loose& l : _loose) best = std::min(best, std::max(0.0f, Vec2::Distance(p, l.position) - l.radius - _radius));
    return best;
}

} // namespace lw
