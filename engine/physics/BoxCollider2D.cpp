/*
 * Supplies a box outline to the shared collider code, which rebuilds the fixtures whenever the
 * size changes.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/physics/ShapeBuilder.h"

namespace lw {

LW_REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r.Field("size", _size);
}

void BoxCollider2D::SetSize(Vec2 size) {
    _size = size;
    Refresh();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const {
    // Half extents around the local origin: size (2, 1) gives corners from (-1, -0.5) to (1, 0.5).
    // The builder adds the offset.
    const float hx = _size.x * 0.5f, hy = _size.y * 0.5f;
    const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    builder.Polygon(corners);
}

} // namespace lw
