#pragma once
// SkeletonAnimation: a skeleton placed in the world; its mesh is in the object's local space, drawn by the
// renderer like a sprite.

#include "engine/skeleton/SkeletonBehaviour.h"

namespace lw {

class SkeletonAnimation final : public SkeletonBehaviour {
    LW_COMPONENT(SkeletonAnimation)
};

} // namespace lw
