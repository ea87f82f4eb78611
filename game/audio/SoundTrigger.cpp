/*
 * An entering collider leads to Entered(), which asks the guard first, then plays through the
 * shared audio service and hands the returned duration to the guard.
 */
#include "game/audio/SoundTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(SoundTrigger);

void SoundTrigger::Reflect(Reflector& r) {
    r.Field("audioId", audioId);
    r.Field("clip", clip);
    r.Field("volume", volume);
    r.Field("minRetriggerInterval", minRetriggerInterval);
}

void SoundTrigger::OnTriggerEnter2D(Collider2D&) { Entered(); }

void SoundTrigger::Entered() {
    if (!_guard.Ready()) return;
    auto& audio = AudioShared<AudioService>();
    // A set audioId wins over clip; volume is passed on for the clip only.
    const float duration = audioId != AudioId::None ? audio.PlayEffectTimed(audioId) : audio.PlayClip(clip, volume);
    _guard.Started(duration, minRetriggerInterval);
}

} // namespace lw
