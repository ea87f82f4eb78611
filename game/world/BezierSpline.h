#pragma once
// A piecewise cubic Bezier curve: control points [anchor, handle, handle, anchor, handle, handle, anchor, ...],
// so every third point is an anchor the curve passes through. Terrain outlines are authored this way.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace lw {

struct BezierSpline {
    std::vector<Vec3> points;

    void Reflect(Reflector& r) { r.Field("points", points); }

    /// Number of cubic segments ((points - 1) / 3).
    size_t SegmentCount() const { return points.size() < 4 ? 0 : (points.size() - 1) / 3; }
    /// The point at parameter t in [0, 1] across the whole curve (each segment takes an equal share of t).
    Vec3 GetPoint(float t) const;
    /// Anchors only (every third control point).
    std::vector<Vec3> Anchors() const;
    /// A smooth spline through the given anchors: handles a third of the way towards the neighbours'
    /// mid-tangent (Catmull-Rom), so authors can give just the points the curve passes through.
    static BezierSpline Through(const std::vector<Vec2>& anchors, float tension = 1.0f);
    /// The same with a tension per anchor: 0 makes a sharp corner there (both handles on the anchor), so a wall
    /// can turn without the curve swinging past it.
    static BezierSpline Through(const std::vector<Vec2>& anchors, const std::vector<float>& tensions);
};

} // namespace lw
