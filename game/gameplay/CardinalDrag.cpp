/*
 * Turns finger movement into one swipe event per touch. A finger going down on a child's collider
 * stores the start, the finger and the child; LateUpdate then measures the movement each frame
 * until it yields a direction, and raises the event. Forget returns the tracker to idle after a
 * report, a lifted finger or disabling.
 */
#include "game/gameplay/CardinalDrag.h"

#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace lw {

LW_REGISTER_COMPONENT(CardinalDrag);

void CardinalDrag::Reflect(Reflector& r) {
    r.Field("dragThreshold", dragThreshold);
}

void CardinalDrag::OnEnable() {
    _downHandle = Input::OnFingerDown().Subscribe([this](const Finger& f) { OnFingerDown(f); });
    _upHandle = Input::OnFingerUp().Subscribe([this](const Finger& f) { OnFingerUp(f); });
}

void CardinalDrag::OnDisable() {
    Input::OnFingerDown().Unsubscribe(_downHandle);
    Input::OnFingerUp().Unsubscribe(_upHandle);
    _downHandle = _upHandle = 0;
    Forget();
}

// Start and current point are both converted this way, so their difference is in local units: on
// an object scaled by 2, a swipe of 0.5 world units measures 0.25.
Vec3 CardinalDrag::ToLocalAxes(Vec2 world) const {
    // A direction, not a point: rotation and scale only.
    return GetTransform().WorldToLocal().MultiplyVector({world.x, world.y, 0});
}

void CardinalDrag::OnFingerDown(const Finger& finger) {
    // The point on the game's plane under the finger (what a point at distance 0 is for a flat camera; a
    // perspective camera would put every finger on its own position).
    const Vec2 p = Input::ScreenToPlane(finger.screenPosition);
    PhysicsWorld* physics = Engine::Get().FindSystem<PhysicsWorld>();
    Collider2D* hit = physics ? physics->OverlapPoint(p) : nullptr;
    if (!hit) return;
    Transform* parent = hit->GetObject().GetTransform().Parent();
    // Only direct children count; a collider on this object itself or on a grandchild is ignored.
    // A later finger landing on a child replaces the one being tracked.
    if (!parent || &parent->GetObject() != &GetObject()) return;
    touchStartPosition = ToLocalAxes(p);
    touchFinger = finger.id;
    hasTouchFinger = true;
    touchObject = &hit->GetObject();
}

void CardinalDrag::OnFingerUp(const Finger&) {
    Forget();
}

void CardinalDrag::Forget() {
    hasTouchFinger = false;
    touchFinger = 0;
    touchObject = nullptr;
}

void CardinalDrag::LateUpdate() {
    if (!hasTouchFinger) return;
    const Touch* touch = Input::FindTouch(touchFinger);
    // The touch can be missing without this component having handled a finger-up, so tracking ends
    // here too.
    if (!touch) {
        Forget();
        return;
    }
    const Vec3 dir = GetDragDirection(touchStartPosition, ToLocalAxes(Input::ScreenToPlane(touch->position)));
    // A zero direction means the swipe is still too short; tracking goes on and the next frame
    // measures again from the same start.
    if (Vec3::Dot(dir, dir) < 1e-10f) return;
    // Read before Forget clears it. Forgetting before the event is raised means handlers find the
    // tracker idle and the swipe cannot be reported twice.
    Object* object = touchObject.Get();
    Forget();
    if (object) OnDragInDirection.Raise(*object, dir);
}

Vec3 CardinalDrag::GetDragDirection(Vec3 a, Vec3 b) const {
    Vec3 d = b - a;
    const float length = d.Length();
    // The second test keeps the division below from a zero length when dragThreshold is 0.
    if (length < dragThreshold || length <= 1e-5f) return {};
    d = d / length;
    static constexpr Vec3 DIRECTIONS[] = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}};
    Vec3 best{};
    float bestDistance = std::numeric_limits<float>::max();
    for (Vec3 candidate : DIRECTIONS) {
        // A movement of (0.3, 0.1) has length 0.32 and becomes about (0.95, 0.32): 0.32 away from
        // right but 1.17 from up, so right wins.
        const float distance = Vec3::Distance(candidate, d);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace lw
