#pragma once
// SkeletonGraphic: a skeleton drawn in the user interface, inside a canvas, with the skeleton's origin at the
// element's pivot. pixelsPerUnit canvas units make one skeleton unit. The graphic's colour (and the alpha of
// the canvas groups above) tint it, so it fades with the rest of its screen.

#include "engine/skeleton/SkeletonBehaviour.h"

namespace lw {

class SkeletonGraphic final : public SkeletonBehaviour<Graphic> {
    LW_COMPONENT(SkeletonGraphic)
public:
    void Reflect(Reflector& r) override;
    void Emit(const UIDrawContext& context) override;

    float pixelsPerUnit = 100;
};

} // namespace lw
