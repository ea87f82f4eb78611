#pragma once
// SkeletonGraphic: a skeleton drawn in the user interface, inside a canvas; the colour field tints it (its
// alpha fades it with the rest of the screen).

#include "engine/skeleton/SkeletonBehaviour.h"

namespace lw {

class SkeletonGraphic final : public SkeletonBehaviour {
    LW_COMPONENT(SkeletonGraphic)
public:
    void Reflect(Reflector& r) override;

    Color color;

protected:
    Color Tint() const override { return color; }
};

} // namespace lw
