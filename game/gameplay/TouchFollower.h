#pragma once
// TouchFollower: tracks a single finger while it moves over this object's collider. isTouched is true while
// exactly one finger is on the screen and it has just gone down or is moving (a finger held still does not
// count); position is the last touched point over the collider. With catchAll a touch counts even where
// other colliders lie on top of this one.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace lw {

class Collider2D;

class TouchFollower final : public Component {
    LW_COMPONENT(TouchFollower)
public:
    bool catchAll = false;
    Vec2 position{};
    bool isTouched = false;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    bool IsTouched() const;
    /// The first touch's screen position, depth 0.
    Vec3 GetTouchPosition() const;
    bool OverlapsWithCollider(Vec2 point) const;

private:
    Ref<Collider2D> _collider;
};

} // namespace lw
