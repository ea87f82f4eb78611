/*
 * Registers the component and exposes its language to reflection under the field name "language".
 */
#include "game/state/LocalizedContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(LocalizedContent);

void LocalizedContent::Reflect(Reflector& r) {
    r.Field("language", language);
}

} // namespace lw
