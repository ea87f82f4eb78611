#pragma once
// BoxCollider2D: an axis-aligned box in the object's local axes, centred on the offset.

#include "engine/physics/Collider2D.h"

namespace lw {

class BoxCollider2D final : public Collider2D {
    LW_COMPONENT(BoxCollider2D)
public:
    void Reflect(Reflector& r) override;
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    Vec2 _size{1, 1};
};

} // namespace lw
