#include "game/audio/SoundTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(SoundTrigger);

void SoundTrigger::Reflect(Reflector& r) { r.Field("audioId", audioId); }

void SoundTrigger::OnTriggerEnter2D(Collider2D&) { AudioShared<AudioService>().PlayEffect(audioId); }

} // namespace lw
