#pragma once
// IntroStandIn: the studio intro scene's placeholder until the animated intro exists. It loads the
// persistent interface, then the home scene, and unloads its own scene once home is up.

#include "engine/core/Component.h"

namespace lw {

class IntroStandIn final : public Component {
    LW_COMPONENT(IntroStandIn)
public:
    void Start() override;
};

} // namespace lw
