/*
 * Asks Has before Get, so without an AudioService the call does nothing.
 */
#include "game/audio/UISounds.h"

#include "game/audio/AudioService.h"
#include "game/core/Singleton.h"

namespace lw {

void PlayUISound(AudioId id) {
    if (Singleton::Has<AudioService>()) Singleton::Get<AudioService>().PlayEffect(id);
}

} // namespace lw
