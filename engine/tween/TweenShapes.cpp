/*
 * Turns a few tween settings into a list of sampled points once, then looks up positions in that
 * list for a given progress. BuildShake and BuildPath write into the record's points and must run
 * before ShakeOffset and PathPoint, which read them without changing the record. A path also keeps
 * lengths, a running total with one entry per point, so that progress is spread by distance and
 * not by sample.
 */
#include "engine/tween/TweenShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

namespace lw {

void TweenShapes::BuildShake(Tween& t) {
    // With vibrato 10 and duration 0.5 this gives 5 segments and 6 points. Two is the least, so
    // that at least one offset lies between the zero ends.
    const int segments = std::max(2, static_cast<int>(std::lround(static_cast<float>(t.vibrato) * t.duration)));
    t.points.clear();
    t.points.reserve(static_cast<size_t>(segments) + 1);
    t.points.push_back({});
    float angle = Random::Range(0.0f, 360.0f);
    const float spread = std::clamp(t.randomness, 0.0f, 180.0f);
    for (int i = 1; i < segments; ++i) {
        const float fade = t.fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(segments) : 1;
        const float magnitude = t.strength * fade;
        t.points.push_back({std::cos(angle * DEG2RAD) * magnitude, std::sin(angle * DEG2RAD) * magnitude, 0});
        angle += 180 + Random::Range(-spread, spread);
    }
    t.points.push_back({});
}

Vec3 TweenShapes::ShakeOffset(const Tween& t, float p) {
    if (t.points.size() < 2 || p <= 0 || p >= 1) return {};
    const float f = p * static_cast<float>(t.points.size() - 1);
    const size_t i = std::min(static_cast<size_t>(f), t.points.size() - 2);
    return Vec3::Lerp(t.points[i], t.points[i + 1], f - static_cast<float>(i));
}

Vec3 TweenShapes::CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

void TweenShapes::BuildPath(Tween& t, const std::vector<Vec3>& cp) {
    // cp must not be t.points itself, because that is emptied here before cp is read.
    t.points.clear();
    t.lengths.clear();
    if (cp.empty()) return;
    t.points.push_back(cp.front());
    t.lengths.push_back(0);
    const int res = std::max(1, t.resolution);
    const size_t n = cp.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends continue the path straight on, so the curve leaves the first and reaches the last point smoothly.
        const Vec3 p0 = i == 0 ? cp[0] * 2 - cp[1] : cp[i - 1];
        const Vec3 p3 = i + 2 < n ? cp[i + 2] : cp[n - 1] * 2 - cp[n - 2];
        for (int s = 1; s <= res; ++s) {
            const Vec3 q = s == res
                               ? cp[i + 1]
                               : CatmullRom(p0, cp[i], cp[i + 1], p3, static_cast<float>(s) / static_cast<float>(res));
            t.lengths.push_back(t.lengths.back() + Vec3::Distance(t.points.back(), q));
            t.points.push_back(q);
        }
    }
}

Vec3 TweenShapes::PathPoint(const Tween& t, float p) {
    if (t.points.empty()) return {};
    const float total = t.lengths.back();
    if (p <= 0 || total <= 0) return p >= 1 ? t.points.back() : t.points.front();
    if (p >= 1) return t.points.back();
    const float d = p * total;
    // Finds the last sample at or before d. With lengths 0, 1, 3 and d = 2 this gives i = 1, half
    // way along a segment of length 2. Samples with equal lengths are passed over, so the segment
    // found has a real length.
    const auto it = std::upper_bound(t.lengths.begin(), t.lengths.end(), d);
    const size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - t.lengths.begin())) - 1;
    if (i + 1 >= t.points.size()) return t.points.back();
    const float seg = t.lengths[i + 1] - t.lengths[i];
    return Vec3::Lerp(t.points[i], t.points[i + 1], seg > 0 ? (d - t.lengths[i]) / seg : 0);
}

} // namespace lw
