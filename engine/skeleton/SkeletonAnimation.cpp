#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/ComponentRegistry.h"

namespace lw {

LW_REGISTER_COMPONENT(SkeletonAnimation);

} // namespace lw
