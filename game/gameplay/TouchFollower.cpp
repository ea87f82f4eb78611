/*
 * Polls the input each frame and publishes the result in isTouched and position. Update first asks
 * IsTouched, then projects the finger onto the game's plane and tests that point against the
 * object's own collider. A touch beside the collider still sets isTouched but leaves position at
 * its last value.
 */
#include "game/gameplay/TouchFollower.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace lw {

LW_REGISTER_COMPONENT(TouchFollower);

void TouchFollower::Reflect(Reflector& r) {
    r.Field("catchAll", catchAll);
}

void TouchFollower::Awake() {
    _collider = GetObject().GetComponent<Collider2D>();
    if (!_collider) Log::Warning("[TouchTrigger] Collider2D missing on object {0}", GetObject().Name());
}

bool TouchFollower::IsTouched() const {
    if (Input::TouchCount() != 1) return false;
    const TouchPhase phase = Input::GetTouch(0).phase;
    return phase == TouchPhase::Began || phase == TouchPhase::Moved;
}

// Reads touch 0 without checking the count, so a touch must exist; Update calls it only after
// IsTouched has found exactly one.
Vec3 TouchFollower::GetTouchPosition() const {
    const Vec2 p = Input::GetTouch(0).position;
    return {p.x, p.y, 0};
}

bool TouchFollower::OverlapsWithCollider(Vec2 point) const {
    Collider2D* mine = _collider.Get();
    PhysicsWorld* physics = Engine::Get().FindSystem<PhysicsWorld>();
    if (!mine || !physics) return false;
    // A single-point query names just one collider, so another one at the same point can hide this
    // one. With catchAll the full list is searched instead.
    if (!catchAll) return physics->OverlapPoint(point) == mine;
    std::vector<Collider2D*> all;
    physics->OverlapPointAll(point, all);
    for (Collider2D* c : all)
        if (c == mine) return true;
    return false;
}

void TouchFollower::Update() {
    if (!IsTouched()) {
        isTouched = false;
        return;
    }
    // The point on the game's plane under the finger (see CardinalDrag: a perspective camera at distance 0
    // would give its own position for every finger).
    const Vec3 screen = GetTouchPosition();
    const Vec2 p = Input::ScreenToPlane({screen.x, screen.y});
    if (OverlapsWithCollider(p)) position = p;
    isTouched = true;
}

} // namespace lw
