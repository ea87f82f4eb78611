/*
 * Stores a polygon outline and turns it into convex pieces for the physics simulation. BuildShapes
 * passes a small convex outline to the builder whole and sends any other through Triangulate,
 * which yields counter-clockwise triangles. SetPoints replaces the outline and then calls Refresh.
 * Outlines with fewer than three points produce no shape.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/ComponentRegistry.h"

#include <array>
#include <cmath>

#include "engine/physics/ShapeBuilder.h"

namespace lw {

LW_REGISTER_COMPONENT(PolygonCollider2D);

namespace {

constexpr size_t MAX_CONVEX_POINTS = 8;

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Positive for counter-clockwise outlines, negative for clockwise ones: the unit square (0,0),
// (1,0), (1,1), (0,1) gives 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Compares the turn direction at successive corners, so either winding passes. Nearly straight
// corners have no usable sign and are skipped.
bool IsConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Holds for counter-clockwise triangles; a point on an edge counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

} // namespace

void PolygonCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r.Field("points", _points);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    _points = std::move(points);
    Refresh();
}

std::vector<std::array<Vec2, 3>> PolygonCollider2D::Triangulate(const std::vector<Vec2>& outline) {
    std::vector<std::array<Vec2, 3>> out;
    if (outline.size() < 3) return out;
    std::vector<Vec2> p = outline;
    // The ear test below takes a left turn as convex, so a clockwise outline is reversed first.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    // Ear clipping: cut off a corner that is convex and holds no other point, until a triangle is left.
    size_t guard = p.size() * p.size();
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            if (Cross(a, b, c) <= 1e-9f) continue;
            bool empty = true;
            // Corners are compared by value, so a repeated point equal to a, b or c does not block
            // the ear.
            for (const Vec2& q : p)
                if (!(q == a || q == b || q == c) && InTriangle(q, a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // a self-crossing outline: keep what was cut so far
    }
    // Skipped when clipping stopped early with more than three points, or when the remainder is
    // flat. Six corners therefore give at most four triangles.
    if (p.size() == 3 && Cross(p[0], p[1], p[2]) > 1e-9f) out.push_back({p[0], p[1], p[2]});
    return out;
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) const {
    if (_points.size() < 3) return;
    if (_points.size() <= MAX_CONVEX_POINTS && IsConvex(_points)) {
        builder.Polygon(_points);
        return;
    }
    for (const auto& tri : Triangulate(_points))
        builder.Polygon(tri);
}

} // namespace lw
