/*
 * Builds the geometry for ground drawn under a curve. GenerateSplineMesh samples the spline into a
 * strip between the curve and a flat base, and also returns the sampled curve as edge.
 * AppendSoftEdge adds a band along an outline to an existing mesh, fading from the given colour to
 * clear. Both write vertices, uv and colours in step, since one index addresses all three.
 */
#include "game/world/SplineMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lw {

SplineMeshData GenerateSplineMesh(const BezierSpline& spline, const SplineMeshSettings& s) {
    SplineMeshData d;
    std::vector<Vec3> anchors = spline.Anchors();
    // At least two samples are needed, as the spacing below divides by n - 1.
    if (anchors.empty() || s.samples < 2) return d;
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX;
    for (const Vec3& a : anchors) {
        minX = std::min(minX, a.x);
        maxX = std::max(maxX, a.x);
        minY = std::min(minY, a.y);
    }
    // As an offset, yBase counts downwards whatever its sign: with the lowest anchor at 2, both 3
    // and -3 give a base of -1.
    float base = s.yBaseIsOffset ? minY - std::fabs(s.yBase) : s.yBase;
    d.baseHeight = base;
    const size_t n = static_cast<size_t>(s.samples);
    d.vertices.reserve(n * 2);
    d.edge.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = spline.GetPoint(static_cast<float>(i) / static_cast<float>(n - 1));
        // Vertices come in pairs, base point at even indices and curve point at odd ones; the uv
        // and triangle steps rely on this.
        d.vertices.push_back({p.x, base, 0});
        d.vertices.push_back(p);
        d.edge.push_back(p.XY());
    }
    float width = maxX - minX;
    d.uv.reserve(d.vertices.size());
    for (size_t j = 0; j < d.vertices.size(); ++j) {
        const Vec3& v = d.vertices[j];
        // Proportional uv keeps the spline's units, so a texture does not stretch with the width;
        // the other form spans the anchors' width and runs from 0 at the base to 1 on the curve.
        if (s.uvProportional) d.uv.push_back({v.x - minX, v.y - base});
        else d.uv.push_back({width != 0 ? (v.x - minX) / width : 0.0f, (j % 2 == 1) ? 1.0f : 0.0f});
    }
    d.colors.assign(d.vertices.size(), s.color);
    d.triangles.reserve((n - 1) * 6);
    for (uint32_t k = 0; k + 1 < n; ++k) {
        uint32_t b = 2 * k;
        // Two triangles with the same winding per pair of samples: three samples give (0,1,2),
        // (2,1,3), (2,3,4), (4,3,5).
        d.triangles.insert(d.triangles.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    return d;
}

void AppendSoftEdge(SplineMeshData& mesh, const std::vector<Vec2>& outline, bool closed, float base, float width,
                    Color color, Vec2 uvOrigin) {
    const size_t n = outline.size();
    if (n < 2 || width <= 0) return;
    // A closed outline's winding tells which side its inside is: counter-clockwise (positive area) has the
    // inside on the left of each edge.
    float area = 0;
    if (closed)
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = outline[i], b = outline[(i + 1) % n];
            // This sums to twice the area, but only the sign is used; a counter-clockwise unit
            // square gives 2.
            area += a.x * b.y - b.x * a.y;
        }
    auto normalAt = [&](size_t i) {
        // The direction at a point runs between its neighbours; the ends of an open curve use the
        // point itself instead of a missing neighbour.
        const Vec2 prev = (closed || i > 0) ? outline[(i + n - 1) % n] : outline[i];
        const Vec2 next = (closed || i + 1 < n) ? outline[(i + 1) % n] : outline[i];
        Vec2 t = next - prev;
        const float len = t.Length();
        // Coinciding neighbours give no direction, so the band narrows to nothing here instead of
        // dividing by zero.
        if (len <= 0) return Vec2{0, 0};
        t = t / len;
        Vec2 right{t.y, -t.x};
        if (closed) return area > 0 ? right : -right;
        // Open curve: away from the fill's side.
        const float toFill = base - outline[i].y;
        // For a curve running right at y 2 over base 0, right points down and toFill is -2; the
        // product is positive, so the normal flips to point up.
        return right.y * toFill > 0 ? -right : right;
    };
    const Color clear{0, 0, 0, 0};
    // Indices start after the vertices already in the mesh, so the existing triangles stay valid.
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = outline[i], q = p + normalAt(i) * width;
        mesh.vertices.push_back({p.x, p.y, 0});
        mesh.vertices.push_back({q.x, q.y, 0});
        mesh.uv.push_back(p - uvOrigin);
        mesh.uv.push_back(q - uvOrigin);
        mesh.colors.push_back(color);
        mesh.colors.push_back(clear);
    }
    const size_t segments = closed ? n : n - 1;
    for (size_t k = 0; k < segments; ++k) {
        // The modulo joins the last point to the first on a closed outline; an open one has a
        // segment fewer and never wraps.
        const uint32_t a = first + static_cast<uint32_t>(2 * k), b = first + static_cast<uint32_t>(2 * ((k + 1) % n));
        mesh.triangles.insert(mesh.triangles.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

} // namespace lw
