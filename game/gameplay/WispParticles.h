#pragma once
// A wisp's particles: the glowing centre, and the burst shown when it is collected (its object stays inactive
// until then).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace lw {

class WispParticles final : public Component {
    LW_COMPONENT(WispParticles)
public:
    Ref<ParticleSystem> CenterParticleSystem;
    Ref<ParticleSystem> OnCollectParticleSystem;

    void Reflect(Reflector& r) override;
};

} // namespace lw
