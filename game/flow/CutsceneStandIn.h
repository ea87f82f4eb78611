#pragma once
// CutsceneStandIn: a story cutscene scene's placeholder until the cutscene videos exist. It lifts the cover,
// holds a short moment, and asks for the level again (which now loads the level itself).

#include "engine/core/Component.h"

namespace lw {

class CutsceneStandIn final : public Component {
    LW_COMPONENT(CutsceneStandIn)
public:
    /// Seconds the stand-in shows before the level loads.
    float duration = 1.0f;
    void Reflect(Reflector& r) override;
    void Start() override;
};

} // namespace lw
