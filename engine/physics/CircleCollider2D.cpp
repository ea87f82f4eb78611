/*
 * Supplies a circle to the shared collider code, which rebuilds the fixture when the radius
 * changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/physics/ShapeBuilder.h"

namespace lw {

LW_REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r.Field("radius", _radius);
}

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    Refresh();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) const {
    // Centre and radius are local; the builder applies offset and scale.
    builder.Circle({0, 0}, _radius);
}

} // namespace lw
