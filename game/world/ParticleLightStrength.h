#pragma once
// ParticleLightStrength: particles whose brightness follows a light value set from scene events; the start
// colour as authored is scaled in all four channels.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace lw {

class ParticleSystem;

class ParticleLightStrength final : public Component {
    LW_COMPONENT(ParticleLightStrength)
public:
    Ref<lw::ParticleSystem> ParticleSystem;
    Color startColor = Color::White();

    void Reflect(Reflector& r) override;
    void Awake() override;
    void SetLightStrength(float value);
};

} // namespace lw
