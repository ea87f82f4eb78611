#include "game/autopilot/PhysicsAutopilotWorld.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace lw {

PhysicsAutopilotWorld::PhysicsAutopilotWorld(float guideRadius, uint32_t layerMask)
    : _radius(guideRadius), _mask(layerMask) {}

static bool Solid(const RaycastHit2D& hit) {
    if (!hit) return false;
    const Object& o = hit.collider->GetObject();
    return !o.CompareTag("Guide") && !o.CompareTag("Wisp");
}

bool PhysicsAutopilotWorld::Blocked(Vec2 a, Vec2 b) const {
    auto& world = PhysicsWorld::Get();
    Vec2 d = b - a;
    float len = d.Length();
    if (len < 1e-5f) return false;
    Vec2 dir = d / len;
    Vec2 normal{-dir.y, dir.x};
    // The guide's swept circle, approximated by its centre line and two lines at its rim.
    for (float side : {0.0f, 1.0f, -1.0f}) {
        Vec2 o = a + normal * (side * _radius);
        if (Solid(world.Raycast(o, dir, len + _radius, _mask))) return true;
    }
    return false;
}

float PhysicsAutopilotWorld::Clearance(Vec2 p, float maxDistance) const {
    auto& world = PhysicsWorld::Get();
    float best = maxDistance;
    for (Vec2 dir : {Vec2{0, 1}, Vec2{0, -1}, Vec2{0.7071f, 0.7071f}, Vec2{0.7071f, -0.7071f}, Vec2{1, 0}}) {
        RaycastHit2D hit = world.Raycast(p, dir, maxDistance + _radius, _mask);
        if (Solid(hit)) best = std::min(best, std::max(0.0f, hit.distance - _radius));
    }
    return best;
}

} // namespace lw
