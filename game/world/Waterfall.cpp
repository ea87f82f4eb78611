/*
 * Registers a component without fields or behaviour: its presence is all it tells.
 */
#include "game/world/Waterfall.h"

#include "engine/core/ComponentRegistry.h"

namespace lw {

LW_REGISTER_COMPONENT(Waterfall);

} // namespace lw
