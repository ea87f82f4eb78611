/*
 * Scales a particle system's start colour by a light value, using the colour stored in Awake as
 * the base.
 */
#include "game/world/ParticleLightStrength.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneEvent.h"
#include "engine/render/ParticleSystem.h"

namespace lw {

LW_REGISTER_COMPONENT(ParticleLightStrength);
LW_SCENE_METHOD_FLOAT(ParticleLightStrength, SetLightStrength);

void ParticleLightStrength::Reflect(Reflector& r) {
    r.Field("ParticleSystem", ParticleSystem);
}

void ParticleLightStrength::Awake() {
    // The lw:: prefix is needed because the member named ParticleSystem hides the class of the
    // same name.
    if (!ParticleSystem) ParticleSystem = GetComponent<lw::ParticleSystem>();
    if (lw::ParticleSystem* p = ParticleSystem.Get()) startColor = p->startColor;
}

// Scaling starts from the stored colour, so calls do not compound: 0.5 twice gives half
// brightness, not a quarter.
void ParticleLightStrength::SetLightStrength(float value) {
    if (lw::ParticleSystem* p = ParticleSystem.Get())
        p->startColor = {startColor.r * value, startColor.g * value, startColor.b * value, startColor.a * value};
}

} // namespace lw
