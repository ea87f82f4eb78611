#pragma once
// Marks a body that splashes when it enters water although it is not a swarm wisp (a falling rock, a crate).

#include "engine/core/Component.h"

namespace lw {

class WaterTrigger final : public Component {
    LW_COMPONENT(WaterTrigger)
public:
    /// Its entry also switches on the underwater muffling.
    bool triggerUnderWaterSoundFilter = false;

    void Reflect(Reflector& r) override;
};

} // namespace lw
