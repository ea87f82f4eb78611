/*
 * Gives the effect's two switches empty bodies, so derived effects override what they need.
 */
#include "game/audio/AudioEffectBase.h"

#include "engine/core/ComponentRegistry.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioEffectBase);

void AudioEffectBase::Activate(float) {}

void AudioEffectBase::Deactivate(float) {}

} // namespace lw
