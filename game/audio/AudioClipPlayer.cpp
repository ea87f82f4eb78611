/*
 * Loads a clip by its resource path and hands it to the shared AudioService with the component's
 * volume, at start if asked or whenever Play is called.
 */
#include "game/audio/AudioClipPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioClipPlayer);

void AudioClipPlayer::Reflect(Reflector& r) {
    r.Field("clip", clip);
    r.Field("volume", volume);
    r.Field("playOnStart", playOnStart);
}

void AudioClipPlayer::Start() {
    if (playOnStart) Play();
}

void AudioClipPlayer::Play() {
    // Nothing to load when the effects are off anyway.
    auto& audio = AudioShared<AudioService>();
    // An empty path, the default, plays nothing and is not an error.
    if (!audio.effectsActive() || clip.empty()) return;
    audio.PlayClip(AudioClip::Load(clip), volume);
}

} // namespace lw
