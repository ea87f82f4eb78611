#pragma once
// Mask: clips the element's children (and the element itself) to its rectangle, both when drawing and
// for the pointer. Masks nest: a child inside two masks shows only where both overlap. Clipping is done
// on the quads, so masked content still batches with the rest.

#include "engine/core/Component.h"

namespace lw {

class Mask final : public Component {
    LW_COMPONENT(Mask)
};

} // namespace lw
