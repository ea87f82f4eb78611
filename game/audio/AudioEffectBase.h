#pragma once
// AudioEffectBase: an effect on what the player hears that can be switched on and off over a transition
// (water muffles sound). The base does nothing.

#include "engine/core/Component.h"

namespace lw {

class AudioEffectBase : public Component {
    LW_COMPONENT(AudioEffectBase)
public:
    virtual void Activate(float transitionDuration);
    virtual void Deactivate(float transitionDuration);
};

} // namespace lw
