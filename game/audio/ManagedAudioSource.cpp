/*
 * Controls the audio source on its own object under a mute state that the service can set. Awake
 * registers, and Start catches a source that began by itself. OnDestroy unregisters, since the
 * service holds plain pointers. A new fade first kills the running one, so two never drive one
 * volume.
 */
#include "game/audio/ManagedAudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioFade.h"
#include "game/audio/AudioShared.h"
#include "game/audio/ManagedAudioSourceService.h"

namespace lw {

LW_REGISTER_COMPONENT(ManagedAudioSource);

void ManagedAudioSource::Reflect(Reflector& r) { r.Field("randomizeStart", randomizeStart); }

void ManagedAudioSource::Awake() {
    // Must precede Add: a muted service calls Mute from inside it, and Stop needs the source.
    _source = GetComponent<AudioSource>();
    _service = &AudioShared<ManagedAudioSourceService>();
    _service->Add(*this);
}

void ManagedAudioSource::Start() {
    if (!_source) return;
    // A source that plays by itself can have started after registration muted it; silence it now.
    if (_state == State::Mute) {
        Stop(1);
        return;
    }
    if (_source->PlayOnAwake() && randomizeStart) RandomizeStart();
}

void ManagedAudioSource::OnDestroy() {
    if (_service) _service->Remove(*this);
    _service = nullptr;
}

void ManagedAudioSource::RandomizeStart() {
    if (!_source || !_source->Clip()) return;
    _source->SetTime(Random::Range(0.0f, _source->Clip()->Length()));
}

void ManagedAudioSource::Play(float transitionDuration) {
    if (_state == State::Mute || !_source) return;
    _source->Play();
    if (randomizeStart) RandomizeStart();
    if (transitionDuration > 0) {
        AudioSource* source = _source;
        Tweens::Kill(source);
        FadeValue(source, source->Life(), 0, source->Volume(), transitionDuration,
                  [source](float v) { source->SetVolume(v); });
    }
}

void ManagedAudioSource::Stop(float transitionDuration) {
    if (!_source || !_source->IsPlaying()) return;
    AudioSource* source = _source;
    Tweens::Kill(source);
    if (transitionDuration <= 0) {
        source->Stop();
        return;
    }
    // Kept so the source gets its level back after the fade: from 0.8 it sinks to 0, stops, then
    // returns to 0.8 for the next Play.
    float volume = source->Volume();
    FadeValue(source, source->Life(), volume, 0, transitionDuration, [source](float v) { source->SetVolume(v); },
              [source, volume] {
                  source->Stop();
                  source->SetVolume(volume);
              });
}

void ManagedAudioSource::Mute() {
    // Set even when nothing is playing and Stop returns early, so later Play calls are refused.
    _state = State::Mute;
    Stop(1);
}

void ManagedAudioSource::UnMute() { _state = State::Active; }

} // namespace lw
