/*
 * Switches an item between two sets of objects, one for each look, and plays the change from
 * missing to collected. The animation shows both sets, tweens one object up into place, then hides
 * the missing set and waits before reporting back. The static position helpers settle whether an
 * object is placed by its rect or by its transform, and LevelProgressView slides its panel with
 * them too.
 */
#include "game/gameplay/LevelProgressItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelProgressItem);

void LevelProgressItem::Reflect(Reflector& r) {
    r.Field("activeItems", activeItems);
    r.Field("inactiveItems", inactiveItems);
    r.Field("activeAnimationItem", activeAnimationItem);
}

void LevelProgressItem::SetAll(const std::vector<Ref<Object>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->SetActive(active);
}

void LevelProgressItem::SetActive() {
    SetAll(activeItems, true);
    SetAll(inactiveItems, false);
}

void LevelProgressItem::SetInactive() {
    SetAll(activeItems, false);
    SetAll(inactiveItems, true);
}

void LevelProgressItem::AnimateActive(std::function<void()> onFinished) {
    SetAll(activeItems, true);
    SetAll(inactiveItems, true);
    // The tween belongs to the moving object; the item may be gone by the time it ends.
    auto finish = [self = WeakAs<LevelProgressItem>(), done = std::move(onFinished)]() mutable {
        LevelProgressItem* item = self.Get();
        // Once the item is gone onFinished is dropped uncalled, so it must not carry work that has
        // to happen.
        if (!item) return;
        SetAll(item->inactiveItems, false);
        ExecuteDelayed(*item, ANIMATE_HOLD, [done = std::move(done)] {
            if (done) done();
        });
    };
    Object* moving = activeAnimationItem.Get();
    if (!moving) {
        // With nothing to move, the swap and the hold still take place, so onFinished still comes
        // after ANIMATE_HOLD.
        finish();
        return;
    }
    // The height at the time of the call is the resting place: at 10 the object starts from -10
    // and rises back to 10.
    const float y = LocalY(*moving);
    TweenLocalY(*moving, y, ANIMATE_DURATION)
        .FromValue(y - ANIMATE_DISTANCE)
        .SetEase(Ease::OutQuad)
        .OnComplete(std::move(finish));
}

void LevelProgressItem::HandleAnimateActive() {
    AnimateActive(nullptr);
}

// UI elements are placed by their rect's anchored position (the transform's position does not move them).
float LevelProgressItem::LocalY(Object& o) {
    if (auto* rect = o.GetComponent<RectTransform>()) return rect->anchoredPosition.y;
    return o.GetTransform().LocalPosition().y;
}

void LevelProgressItem::SetLocalY(Object& o, float y) {
    if (auto* rect = o.GetComponent<RectTransform>()) {
        rect->anchoredPosition.y = y;
        return;
    }
    Vec3 p = o.GetTransform().LocalPosition();
    p.y = y;
    o.GetTransform().SetLocalPosition(p);
}

TweenHandle LevelProgressItem::TweenLocalY(Object& o, float y, float duration) {
    if (!o.GetComponent<RectTransform>()) return Tweens::LocalMoveY(o.GetTransform(), y, duration);
    // Both lambdas hold a plain reference to o, so the link below is needed to keep the tween from
    // outliving the object.
    return Tweens::To([&o] { return LocalY(o); }, [&o](float v) { SetLocalY(o, v); }, y, duration)
        .SetLink(o)
        .SetTarget(&o.GetTransform());
}

} // namespace lw
