#pragma once
// PolygonCollider2D: a closed outline of points (convex or not, any count); outlines that the simulation cannot
// take in one piece are cut into triangles.

#include <vector>

#include "engine/physics/Collider2D.h"

namespace lw {

class PolygonCollider2D final : public Collider2D {
    LW_COMPONENT(PolygonCollider2D)
public:
    void Reflect(Reflector& r) override;
    const std::vector<Vec2>& Points() const { return _points; }
    void SetPoints(std::vector<Vec2> points);

    /// Splits a simple outline into triangles (ear clipping); empty when it has fewer than 3 points.
    static std::vector<std::array<Vec2, 3>> Triangulate(const std::vector<Vec2>& outline);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vec2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace lw
