/*
 * Finds the nearest key on each side of t in one pass over the unsorted list and blends the two
 * colours by the distance between them.
 */
#include "engine/render/Gradient.h"

#include "engine/core/Reflection.h"

namespace lw {

void GradientKey::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("color", color);
}

void Gradient::Reflect(Reflector& r) {
    r.Field("keys", keys);
}

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    // Keys are few; a linear scan keeps unsorted authoring data working.
    const GradientKey* before = nullptr;
    const GradientKey* after = nullptr;
    for (const GradientKey& k : keys) {
        // Among keys with equal times the later one in the list wins, on both sides.
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time <= after->time)) after = &k;
    }
    if (!before) return after->color;
    if (!after) return before->color;
    // When t falls exactly on a key, both sides have the same time and the division below would be
    // by zero.
    if (after->time <= before->time) return before->color;
    // With keys at 0.2 and 0.6, t = 0.3 gives (0.3 - 0.2) / 0.4 = 0.25, a quarter of the way.
    return Color::Lerp(before->color, after->color, (t - before->time) / (after->time - before->time));
}

} // namespace lw
