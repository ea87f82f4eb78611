/*
 * Hands its points to the shape builder as a chain that is not closed, and rebuilds the shape
 * through Refresh whenever the points are replaced.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/physics/ShapeBuilder.h"

namespace lw {

LW_REGISTER_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r.Field("points", _points);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    _points = std::move(points);
    Refresh();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const {
    builder.Chain(_points, false);
}

} // namespace lw
