/*
 * Awake runs Setup() on the shared AudioService; the component keeps no state of its own.
 */
#include "game/audio/StandaloneAudioService.h"

#include "engine/core/ComponentRegistry.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(StandaloneAudioService);

void StandaloneAudioService::Awake() { AudioShared<AudioService>().Setup(); }

} // namespace lw
