#pragma once
// Marks a waterfall object (its zone and its scrolling face), so scenes and tools can find waterfalls.

#include "engine/core/Component.h"

namespace lw {

class Waterfall final : public Component {
    LW_COMPONENT(Waterfall)
};

} // namespace lw
