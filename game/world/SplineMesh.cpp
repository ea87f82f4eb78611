#include "game/world/SplineMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lw {

SplineMeshData GenerateSplineMesh(const BezierSpline& spline, const SplineMeshSettings& s) {
    SplineMeshData d;
    std::vector<Vec3> anchors = spline.Anchors();
    if (anchors.empty() || s.samples < 2) return d;
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX;
    for (const Vec3& a : anchors) {
        minX = std::min(minX, a.x);
        maxX = std::max(maxX, a.x);
        minY = std::min(minY, a.y);
    }
    float base = s.yBaseIsOffset ? minY - std::fabs(s.yBase) : s.yBase;
    d.baseHeight = base;
    const size_t n = static_cast<size_t>(s.samples);
    d.vertices.reserve(n * 2);
    d.edge.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = spline.GetPoint(static_cast<float>(i) / static_cast<float>(n - 1));
        d.vertices.push_back({p.x, base, 0});
        d.vertices.push_back(p);
        d.edge.push_back(p.XY());
    }
    float width = maxX - minX;
    d.uv.reserve(d.vertices.size());
    for (size_t j = 0; j < d.vertices.size(); ++j) {
        const Vec3& v = d.vertices[j];
        if (s.uvProportional) d.uv.push_back({v.x - minX, v.y - base});
        else d.uv.push_back({width != 0 ? (v.x - minX) / width : 0.0f, (j % 2 == 1) ? 1.0f : 0.0f});
    }
    d.colors.assign(d.vertices.size(), s.color);
    d.triangles.reserve((n - 1) * 6);
    for (uint32_t k = 0; k + 1 < n; ++k) {
        uint32_t b = 2 * k;
        d.triangles.insert(d.triangles.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    return d;
}

} // namespace lw
