/*
 * Ties a sound id to the component's life: starting or enabling can play it through the shared
 * AudioService, and disabling stops its loop.
 */
#include "game/audio/AudioIdPlayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioIdPlayer);

void AudioIdPlayer::Reflect(Reflector& r) {
    r.Field("audioId", audioId);
    r.Field("playOnStart", playOnStart);
    r.Field("playOnEnable", playOnEnable);
    r.Field("loop", loop);
}

void AudioIdPlayer::Start() {
    if (playOnStart) Play();
}

void AudioIdPlayer::OnEnable() {
    if (playOnEnable) Play();
}

// Does not look at the loop flag, so a loop begun before the flag was cleared is still stopped.
void AudioIdPlayer::OnDisable() { AudioShared<AudioService>().StopLoop(audioId); }

void AudioIdPlayer::Play() {
    auto& audio = AudioShared<AudioService>();
    if (loop) audio.PlayLoop(audioId);
    else audio.PlayEffect(audioId);
}

} // namespace lw
