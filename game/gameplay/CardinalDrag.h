#pragma once
// CardinalDrag: recognises a swipe that starts on one of this object's children (by their colliders) and
// reports it once, as up, right, down or left, when it has grown longer than dragThreshold in this object's
// local units. Lifting any finger cancels the swipe being tracked.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace lw {

struct Finger;

class CardinalDrag final : public Component {
    LW_COMPONENT(CardinalDrag)
public:
    /// The touched child and the direction (a unit vector along one axis).
    Event<Object&, Vec3> OnDragInDirection;
    float dragThreshold = 0.25f;

    /// The finger being tracked (none when idle), the child under its start and the start in local axes.
    bool hasTouchFinger = false;
    int64_t touchFinger = 0;
    Ref<Object> touchObject;
    Vec3 touchStartPosition{};

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// The axis direction nearest to b - a (up, right, down, left tried in that order, the earlier winning a
    /// tie), or zero when b - a is shorter than dragThreshold.
    Vec3 GetDragDirection(Vec3 a, Vec3 b) const;

private:
    void OnFingerDown(const Finger& finger);
    void OnFingerUp(const Finger& finger);
    Vec3 ToLocalAxes(Vec2 world) const;
    void Forget();

    EventHandle _downHandle = 0;
    EventHandle _upHandle = 0;
};

} // namespace lw
