/*
 * Registers Mask, a component without state that UISystem reads during layout.
 */
#include "engine/ui/Mask.h"

#include "engine/core/ComponentRegistry.h"

namespace lw {

LW_REGISTER_COMPONENT(Mask);

} // namespace lw
