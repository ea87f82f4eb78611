/*
 * Only registers the component; SpecialWisp adds no behaviour to CollectableWisp.
 */
#include "game/gameplay/SpecialWisp.h"

#include "engine/core/ComponentRegistry.h"

namespace lw {

LW_REGISTER_COMPONENT(SpecialWisp);

} // namespace lw
