/*
 * Treats points as a polyline and walks its segments from the first point, adding up their
 * lengths, so Along, PointAt and Length share one distance scale.
 */
#include "game/world/FlightLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(FlightLine);

void FlightLine::Reflect(Reflector& r) { r.Field("points", points); }

float FlightLine::Along(Vec2 p) const {
    float best = std::numeric_limits<float>::max(), bestS = 0, s = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        Vec2 a = points[i - 1], d = points[i] - a;
        float len2 = Vec2::Dot(d, d);
        // Repeated points give a segment of length zero, which takes t = 0 instead of dividing by
        // zero.
        float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
        float dist = Vec2::Distance(p, a + d * t);
        float len = std::sqrt(len2);
        // The strict comparison keeps the earlier stretch when two are equally near.
        if (dist < best) {
            best = dist;
            bestS = s + len * t;
        }
        s += len;
    }
    return bestS;
}

Vec2 FlightLine::PointAt(float s) const {
    if (points.empty()) return {};
    for (size_t i = 1; i < points.size(); ++i) {
        float len = Vec2::Distance(points[i - 1], points[i]);
        // Through (0, 0), (4, 0) and (4, 3), s = 5 has 1 left on the second segment and gives (4,
        // 1).
        if (s <= len) return points[i - 1] + (points[i] - points[i - 1]) * (len > 0 ? std::max(0.0f, s) / len : 0.0f);
        s -= len;
    }
    return points.back();
}

float FlightLine::Length() const {
    float s = 0;
    for (size_t i = 1; i < points.size(); ++i) s += Vec2::Distance(points[i - 1], points[i]);
    return s;
}

} // namespace lw
