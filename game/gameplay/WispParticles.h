#pragma once
// A wisp's particles: the glowing centre, and the burst shown when it is collected (its object stays inactive
// until then). Both point at the objects that carry the particle systems.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lw {

class WispParticles final : public Component {
    LW_COMPONENT(WispParticles)
public:
    Ref<Object> CenterParticleSystem;
    Ref<Object> OnCollectParticleSystem;

    void Reflect(Reflector& r) override;
};

} // namespace lw
