/*
 * Drives a light shaft from a few public settings: Awake fills in the sprite and light mesh
 * references that were not set, and Update then pushes the settings to the renderers and dust
 * object every time it runs. Each of the three parts may be missing and is then skipped.
 */
#include "game/world/LightBeamFX.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace lw {

LW_REGISTER_COMPONENT(LightBeamFX);

void LightBeamFX::Reflect(Reflector& r) {
    r.Field("_beam", _beam);
    r.Field("_light", _light);
    r.Field("_dustParticleSystem", _dustParticleSystem);
    r.Field("UseHardLight", UseHardLight);
    r.Field("ShowDustParticle", ShowDustParticle);
    r.Field("Strength", Strength);
}

void LightBeamFX::Awake() {
    if (!_beam) _beam = GetComponent<SpriteRenderer>();
    // Takes the mesh of the first child that has one, so child order matters when several do.
    if (!_light)
        for (Transform* child : GetTransform().Children())
            if (auto* mesh = child->GetObject().GetComponentInChildren<MeshRenderer>(true)) {
                _light = mesh;
                break;
            }
}

float LightBeamFX::BlendValue(double t) {
    // Wraps t into 0 to 2, also for negative t: 3.5 gives x = 1.5 and a result of 0.5.
    const double x = t - 2.0 * std::floor(t / 2.0);
    return static_cast<float>(1.0 - std::fabs(x - 1.0));
}

void LightBeamFX::Update() {
    if (SpriteRenderer* beam = _beam.Get()) {
        beam->GetPropertyBlock(_propertyBlock);
        _propertyBlock.SetFloat("_Strength", Strength);
        _propertyBlock.SetFloat("_BlendValue", BlendValue(Time::GameTime()));
        beam->SetPropertyBlock(_propertyBlock);
    }
    if (MeshRenderer* light = _light.Get()) {
        light->GetPropertyBlock(_propertyBlock);
        _propertyBlock.SetFloat("_LightStrength", Strength);
        _propertyBlock.SetFloat("UseHardLight", UseHardLight ? 1.0f : 0.0f);
        light->SetPropertyBlock(_propertyBlock);
    }
    if (ParticleSystem* dust = _dustParticleSystem.Get()) {
        Object& o = dust->GetObject();
        // Calls SetActive only when the state differs.
        if (o.ActiveSelf() != ShowDustParticle) o.SetActive(ShowDustParticle);
    }
}

} // namespace lw
