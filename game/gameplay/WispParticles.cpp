/*
 * Registers the component and hands its two object references to the reflector under their own
 * field names.
 */
#include "game/gameplay/WispParticles.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(WispParticles);

void WispParticles::Reflect(Reflector& r) {
    r.Field("CenterParticleSystem", CenterParticleSystem);
    r.Field("OnCollectParticleSystem", OnCollectParticleSystem);
}

} // namespace lw
