#pragma once
// LevelProgressItem: one special wisp's place in the progress panel, shown collected or missing, and the
// short animation that lights it up.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class LevelProgressItem final : public Component {
    LW_COMPONENT(LevelProgressItem)
public:
    static constexpr float ANIMATE_DISTANCE = 20.0f;
    static constexpr float ANIMATE_DURATION = 0.5f;
    static constexpr float ANIMATE_HOLD = 2.0f;

    /// The look of a collected item.
    std::vector<Ref<Object>> activeItems;
    /// The look of a missing item.
    std::vector<Ref<Object>> inactiveItems;
    /// Rises into place when the item lights up.
    Ref<Object> activeAnimationItem;

    void Reflect(Reflector& r) override;

    void SetActive();
    void SetInactive();
    /// Shows both looks, lifts activeAnimationItem into place, drops the missing look and calls onFinished
    /// two seconds later.
    void AnimateActive(std::function<void()> onFinished);
    /// AnimateActive with nothing to call afterwards.
    void HandleAnimateActive();

    /// The vertical position an animation moves: the anchored position of a UI element, else the local Y.
    static float LocalY(Object& o);
    static void SetLocalY(Object& o, float y);
    /// Tweens LocalY to y over duration seconds, linked to the object.
    static TweenHandle TweenLocalY(Object& o, float y, float duration);

private:
    static void SetAll(const std::vector<Ref<Object>>& objects, bool active);
};

} // namespace lw
