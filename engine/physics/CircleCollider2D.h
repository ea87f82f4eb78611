#pragma once
// CircleCollider2D: a circle around the offset; its radius grows with the larger of the object's x and y scale.

#include "engine/physics/Collider2D.h"

namespace lw {

class CircleCollider2D final : public Collider2D {
    LW_COMPONENT(CircleCollider2D)
public:
    void Reflect(Reflector& r) override;
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    float _radius = 0.5f;
};

} // namespace lw
