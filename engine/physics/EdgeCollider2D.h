#pragma once
// EdgeCollider2D: an open line of segments through its points (terrain curves); it has no inside, so it never
// contains a point, and bodies collide with it from either side.

#include <vector>

#include "engine/physics/Collider2D.h"

namespace lw {

class EdgeCollider2D final : public Collider2D {
    LW_COMPONENT(EdgeCollider2D)
public:
    void Reflect(Reflector& r) override;
    const std::vector<Vec2>& Points() const { return _points; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vec2> _points{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace lw
