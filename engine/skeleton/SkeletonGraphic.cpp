#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(SkeletonGraphic);

void SkeletonGraphic::Reflect(Reflector& r) {
    SkeletonBehaviour::Reflect(r);
    r.Field("color", color);
}

} // namespace lw
