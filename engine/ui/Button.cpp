/*
 * Registers the button component, whose behaviour lives wholly in its header.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace lw {

LW_REGISTER_COMPONENT(Button);

} // namespace lw
