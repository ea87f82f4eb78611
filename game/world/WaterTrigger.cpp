/*
 * Registers the marker component and exposes its one flag to reflection; it does nothing by
 * itself.
 */
#include "game/world/WaterTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(WaterTrigger);

void WaterTrigger::Reflect(Reflector& r) {
    r.Field("triggerUnderWaterSoundFilter", triggerUnderWaterSoundFilter);
}

} // namespace lw
