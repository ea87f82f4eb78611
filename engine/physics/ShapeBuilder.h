#pragma once
// The sink a collider describes its shapes into, in its object's local units (offset and scale already applied
// by the caller). Keeps the physics library's types out of the collider headers.

#include <span>

#include "engine/core/Math.h"

namespace lw {

class ShapeBuilder {
public:
    virtual ~ShapeBuilder() = default;
    virtual void Circle(Vec2 center, float radius) = 0;
    /// A convex polygon (3 to 8 points); concave or larger outlines are split by the caller.
    virtual void Polygon(std::span<const Vec2> points) = 0;
    /// An open chain of segments (two points give one edge); loop closes it.
    virtual void Chain(std::span<const Vec2> points, bool loop) = 0;
};

} // namespace lw
