/*
 * Eases a panel's local y frame by frame in unscaled time, so the move goes on while game time is
 * slowed or stopped. The transform is held by reference and must outlive the routine.
 */
#include "game/ui/UIMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace lw::UIMotion {

float EaseOutBack(float t) {
    const float s = 1.70158f;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

float EaseOutSine(float t) { return std::sin(t * 3.14159265f / 2); }

Routine MoveLocalY(Transform& transform, float from, float to, float duration, float delay, float (*ease)(float),
                   std::function<void()> onDone) {
    auto set = [&transform](float y) {
        Vec3 p = transform.LocalPosition();
        p.y = y;
        transform.SetLocalPosition(p);
    };
    set(from);
    // The start height is already set, so the panel waits there and not at its old place.
    if (delay > 0) co_await WaitRealSeconds(delay);
    float t = 0;
    while (t < duration) {
        co_await NextFrame();
        t += Time::UnscaledDeltaTime();
        set(Lerp(from, to, ease(std::min(1.0f, t / duration))));
    }
    set(to);
    if (onDone) onDone();
}

} // namespace lw::UIMotion
