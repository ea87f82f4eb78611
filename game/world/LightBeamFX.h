#pragma once
// LightBeamFX: a shaft of light made of a sprite drawn in the scene (the pale beam with its shimmering dust)
// and a light mesh drawn into the light map (so the beam also lights what it falls on). Both take Strength
// through per-renderer property blocks, so every beam shares one material; "_BlendValue" swings 0..1..0 over
// two seconds and cross-fades the beam's two dust layers. The dust particles follow ShowDustParticle.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace lw {

class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

class LightBeamFX final : public Component {
    LW_COMPONENT(LightBeamFX)
public:
    Ref<SpriteRenderer> _beam;
    Ref<MeshRenderer> _light;
    Ref<ParticleSystem> _dustParticleSystem;
    bool UseHardLight = false;
    bool ShowDustParticle = true;
    float Strength = 1;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    /// The triangle wave of game time t: 0 at even seconds, 1 at odd seconds, linear between.
    static float BlendValue(double t);

private:
    MaterialPropertyBlock _propertyBlock;
};

} // namespace lw
