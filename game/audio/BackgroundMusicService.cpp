/*
 * Passes music requests to a component on an object in the persistent audio scene and keeps the
 * mute state that filters them. Setup has to run first: until then the weak pointer is empty and
 * requests reach no component. Muting fades out what plays, and Play calls made while muted are
 * dropped, not queued.
 */
#include "game/audio/BackgroundMusicService.h"

#include "engine/core/Engine.h"
#include "game/audio/AudioShared.h"
#include "game/audio/BackgroundMusicServiceComponent.h"

namespace lw {

void BackgroundMusicService::Setup() {
    // The weak pointer empties if the object is destroyed, so a later call builds a new one, while
    // repeated calls keep the living one.
    if (_serviceComponent) return;
    Object& o = Engine::Get().CreateObject("BackgroundMusicService", nullptr, &AudioPersistentScene());
    _serviceComponent = o.AddComponent<BackgroundMusicServiceComponent>().WeakAs<BackgroundMusicServiceComponent>();
}

void BackgroundMusicService::Play(const std::string& id, const std::shared_ptr<AudioClip>& clip, float volume,
                                  bool loop, float transitionDuration) {
    // Only Muted refuses; the initial None lets tracks play just as Active does.
    if (_state == State::Muted) return;
    if (auto* c = ServiceComponent()) c->Play(id, clip, volume, loop, transitionDuration);
}

void BackgroundMusicService::Stop(const std::string& id, float transitionDuration) {
    if (auto* c = ServiceComponent()) c->Stop(id, transitionDuration);
}

void BackgroundMusicService::StopAll(float transitionDuration) {
    if (auto* c = ServiceComponent()) c->StopAll(transitionDuration);
}

void BackgroundMusicService::ChangeVolume(const std::string& id, float newVolume, float transitionDuration) {
    if (_state == State::Muted) return;
    if (auto* c = ServiceComponent()) c->ChangeVolume(id, newVolume, transitionDuration);
}

void BackgroundMusicService::Mute() {
    _state = State::Muted;
    StopAll(MUTE_TRANSITION_DURATION);
}

void BackgroundMusicService::UnMute() { _state = State::Active; }

void BackgroundMusicService::Pause() {
    if (auto* c = ServiceComponent()) c->Pause();
}

void BackgroundMusicService::Resume() {
    if (auto* c = ServiceComponent()) c->Resume();
}

} // namespace lw
