/*
 * Evaluates a chain of cubic segments and builds such chains from anchor points. Neighbouring
 * segments share an anchor, so Through adds three points per segment after the first anchor.
 */
#include "game/world/BezierSpline.h"

#include <algorithm>

namespace lw {

Vec3 BezierSpline::GetPoint(float t) const {
    if (points.empty()) return {};
    size_t segments = SegmentCount();
    if (segments == 0) return points.front();
    t = Clamp01(t) * static_cast<float>(segments);
    // At t = 1 with two segments the scaled value is 2; the cap picks segment 1 with u = 1, the
    // curve's end.
    size_t i = std::min(static_cast<size_t>(t), segments - 1);
    float u = t - static_cast<float>(i);
    const Vec3& p0 = points[i * 3];
    const Vec3& p1 = points[i * 3 + 1];
    const Vec3& p2 = points[i * 3 + 2];
    const Vec3& p3 = points[i * 3 + 3];
    float v = 1 - u;
    return p0 * (v * v * v) + p1 * (3 * v * v * u) + p2 * (3 * v * u * u) + p3 * (u * u * u);
}

std::vector<Vec3> BezierSpline::Anchors() const {
    std::vector<Vec3> a;
    for (size_t i = 0; i < points.size(); i += 3) a.push_back(points[i]);
    return a;
}

BezierSpline BezierSpline::Through(const std::vector<Vec2>& anchors, float tension) {
    return Through(anchors, std::vector<float>(anchors.size(), tension));
}

BezierSpline BezierSpline::Through(const std::vector<Vec2>& anchors, const std::vector<float>& tensions) {
    BezierSpline s;
    if (anchors.empty()) return s;
    if (anchors.size() == 1) {
        // Four equal points make one valid segment that stays on the anchor.
        s.points.assign(4, Vec3(anchors[0]));
        return s;
    }
    auto at = [&](size_t i) { return Vec3(anchors[std::min(i, anchors.size() - 1)]); };
    auto tension = [&](size_t i) { return i < tensions.size() ? tensions[i] : 1.0f; };
    for (size_t i = 0; i + 1 < anchors.size(); ++i) {
        // At the ends the missing neighbour is replaced by the end anchor itself.
        Vec3 p0 = i == 0 ? at(0) : at(i - 1);
        Vec3 p1 = at(i), p2 = at(i + 1);
        Vec3 p3 = i + 2 < anchors.size() ? at(i + 2) : at(i + 1);
        if (i == 0) s.points.push_back(p1);
        // Anchors at x 0, 3 and 6 with tension 1 give the first segment handles at 0.5 and 2.
        s.points.push_back(p1 + (p2 - p0) * (tension(i) / 6.0f));
        s.points.push_back(p2 - (p3 - p1) * (tension(i + 1) / 6.0f));
        s.points.push_back(p2);
    }
    return s;
}

} // namespace lw
