/*
 * Swaps two looks by activating one container and deactivating the other; either reference may be
 * empty, and then just the other changes.
 */
#include "game/ui/SimpleToggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(SimpleToggle);

void SimpleToggle::Reflect(Reflector& r) {
    r.Field("onContainer", onContainer);
    r.Field("offContainer", offContainer);
}

void SimpleToggle::Set(bool active) {
    if (onContainer) onContainer->SetActive(active);
    if (offContainer) offContainer->SetActive(!active);
}

} // namespace lw
