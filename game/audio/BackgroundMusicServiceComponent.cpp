/*
 * Plays music tracks on pooled child objects and mixes their levels. Play takes an object from the
 * pool, sets it up silent, enters it in the id map and activates it, while a fade raises its
 * volume. Stop removes the id at once but returns the object after its fade, through Release,
 * where one-shot ends arrive too. Fades write the source's volume and ducking writes its gain
 * scale, so neither overwrites the other. Awake has to run before Play, since it builds the pool.
 */
#include "game/audio/BackgroundMusicServiceComponent.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioFade.h"
#include "game/audio/BackgroundMusicItemComponent.h"
#include "game/behaviours/TemplateInstancePool.h"

namespace lw {

LW_REGISTER_COMPONENT(BackgroundMusicServiceComponent);

void BackgroundMusicServiceComponent::Awake() {
    Object& track = Engine::Get().CreateObject("BackgroundMusicAudioSource", &GetTransform());
    track.SetActive(false);
    track.GetTransform().SetLocalPosition({0, 0, 0});
    auto& source = track.AddComponent<AudioSource>();
    // Activating a track object starts its clip from the beginning.
    source.SetPlayOnAwake(true);
    source.SetBypassReverbZones(true);
    track.AddComponent<BackgroundMusicItemComponent>().audioSource = &source;
    _loopPool = &GetObject().AddComponent<TemplateInstancePool>();
    _loopPool->shouldUpdateName = false;
    _loopPool->templateObject = &track;
}

// Null covers both an unknown id and an entry whose track is gone, so a stale entry does not count
// as playing.
BackgroundMusicItemComponent* BackgroundMusicServiceComponent::Track(const std::string& id) const {
    auto it = _idSourceMap.find(id);
    return it == _idSourceMap.end() ? nullptr : it->second.Get();
}

void BackgroundMusicServiceComponent::Play(const std::string& id, const std::shared_ptr<AudioClip>& clip,
                                           float volume, bool loop, float transitionDuration) {
    if (IsPlaying(id)) {
        // The loop argument of this call decides, not the mode of the running track. With loop
        // set, the running track stays and the clip passed in is ignored.
        if (loop) {
            ChangeVolume(id, volume, transitionDuration);
            return;
        }
        // Frees the id right away, so the new track can take it while the old one is still fading.
        Stop(id, transitionDuration);
    }
    Log::Info("[BackgroundMusicServiceComponent] Playing clip with id={0}", id);
    Object* object = _loopPool ? _loopPool->Get() : nullptr;
    if (!object) return;
    auto* track = object->GetComponent<BackgroundMusicItemComponent>();
    AudioSource* source = track ? track->audioSource.Get() : nullptr;
    if (!source) return;
    object->GetTransform().SetParent(&GetTransform(), false);
    source->SetClip(clip);
    source->SetVolume(0);
    source->SetLoop(loop);
    source->SetSpatialBlend(0);
    // A track started during a duck needs the current gain here, since Update applies it only
    // while it changes.
    source->SetGainScale(_duckGain);
    object->SetName(Format("Audio Source id={0} clip={1}", id, clip ? clip->Name() : std::string()));

    Tweens::Kill(source);
    FadeValue(source, source->Life(), 0, volume, transitionDuration, [source](float v) { source->SetVolume(v); });

    _idSourceMap[id] = track->WeakAs<BackgroundMusicItemComponent>();
    // Comes after clip, volume and loop are set, because activation starts playback.
    object->SetActive(true);

    if (!loop) ScheduleEnd(id, *track);
}

void BackgroundMusicServiceComponent::ScheduleEnd(const std::string& id, BackgroundMusicItemComponent& track) {
    AudioSource* source = track.audioSource.Get();
    if (!source || !source->Clip()) return;
    auto weakTrack = track.WeakAs<BackgroundMusicItemComponent>();
    // The delayed call belongs to the track, so StopAllRoutines in Stop or Release cancels it. A
    // 3-second clip ends its track 3 seconds after this call.
    ExecuteDelayed(track, source->Clip()->Length(), [this, id, weakTrack] {
        BackgroundMusicItemComponent* ended = weakTrack.Get();
        if (!ended) return;
        // A newer track may have taken the id over in the meantime; its entry stays.
        if (Track(id) == ended) _idSourceMap.erase(id);
        Release(*ended);
    });
}

void BackgroundMusicServiceComponent::Stop(const std::string& id, float transitionDuration) {
    BackgroundMusicItemComponent* track = Track(id);
    _idSourceMap.erase(id);
    if (!track) return;
    Log::Info("[BackgroundMusicServiceComponent] Stopping clip with id={0}", id);
    // The end of a one-shot track must not return it to the pool a second time while it fades out.
    track->StopAllRoutines();
    AudioSource* source = track->audioSource.Get();
    if (!source) {
        Release(*track);
        return;
    }
    auto weakTrack = track->WeakAs<BackgroundMusicItemComponent>();
    Tweens::Kill(source);
    FadeValue(source, source->Life(), source->Volume(), 0, transitionDuration,
              [source](float v) { source->SetVolume(v); },
              [this, weakTrack] {
                  if (auto* t = weakTrack.Get()) Release(*t);
              });
}

// Kills the running fade before the object goes back, or it could go on changing the volume for
// the object's next track.
void BackgroundMusicServiceComponent::Release(BackgroundMusicItemComponent& track) {
    track.StopAllRoutines();
    if (AudioSource* source = track.audioSource.Get()) {
        Tweens::Kill(source);
        source->Stop();
    }
    if (_loopPool) _loopPool->Return(track.GetObject());
}

void BackgroundMusicServiceComponent::StopAll(float transitionDuration) {
    Log::Info("[BackgroundMusicServiceComponent] Stopping all");
    std::vector<std::string> ids;
    // Stop erases from the map, which would invalidate a loop running over it, so the ids are
    // copied first.
    for (auto& [id, track] : _idSourceMap) ids.push_back(id);
    for (auto& id : ids) Stop(id, transitionDuration);
}

void BackgroundMusicServiceComponent::ChangeVolume(const std::string& id, float newVolume, float transitionDuration) {
    BackgroundMusicItemComponent* track = Track(id);
    if (!track) return;
    Log::Info("[BackgroundMusicServiceComponent] Changing volume for clip with id={0}", id);
    AudioSource* source = track->audioSource.Get();
    if (!source || std::fabs(source->Volume() - newVolume) < 0.01f) return;
    Tweens::Kill(source);
    FadeValue(source, source->Life(), source->Volume(), newVolume, transitionDuration,
              [source](float v) { source->SetVolume(v); });
}

void BackgroundMusicServiceComponent::Duck(float seconds) {
    // Overlapping requests keep the later end: with an end at 10, a call at 9 for 0.5 seconds
    // leaves 10, one for 2 seconds moves it to 11. A negative length counts as 0.
    _duckUntil = std::max(_duckUntil, Time::RealTime() + std::max(seconds, 0.0f));
}

void BackgroundMusicServiceComponent::Update() {
    // Real time: a voice over a paused game still ducks and releases.
    const float target = Time::RealTime() < _duckUntil ? DUCK_GAIN : 1.0f;
    // Exact comparison works because the clamp below lands on the target itself.
    if (_duckGain == target) return;
    // The gain travels 0.6 either way: down at 2.4 per second, up at 0.6 per second. A frame of
    // 0.05 seconds thus takes 1.0 to 0.88, or 0.4 up to 0.43.
    const float rate = (1.0f - DUCK_GAIN) / (target < _duckGain ? DUCK_ATTACK : DUCK_RELEASE);
    const float step = rate * Time::UnscaledDeltaTime();
    _duckGain = target < _duckGain ? std::max(target, _duckGain - step) : std::min(target, _duckGain + step);
    ApplyDuck();
}

void BackgroundMusicServiceComponent::ApplyDuck() {
    // Every track object, also those fading out after a stop.
    for (Transform* child : GetTransform().Children())
        if (auto* t = child->GetObject().GetComponent<BackgroundMusicItemComponent>())
            if (AudioSource* s = t->audioSource.Get()) s->SetGainScale(_duckGain);
}

void BackgroundMusicServiceComponent::Pause() {
    // Entries stay in the map, so a paused id still counts as playing and Resume can find it.
    // Tracks fading out after Stop have left the map and are not paused.
    for (auto& [id, track] : _idSourceMap)
        if (auto* t = track.Get()) t->GetObject().SetActive(false);
}

// Picks inactive objects only, so a call without a pause before it does not schedule a second end
// for a running one-shot.
void BackgroundMusicServiceComponent::Resume() {
    std::vector<std::pair<std::string, BackgroundMusicItemComponent*>> restarted;
    for (auto& [id, track] : _idSourceMap)
        if (auto* t = track.Get(); t && !t->GetObject().ActiveSelf()) restarted.emplace_back(id, t);
    for (auto& [id, t] : restarted) {
        t->GetObject().SetActive(true);
        // Pausing cancelled the end of a one-shot along with its object; the clip starts over, so does its end.
        AudioSource* source = t->audioSource.Get();
        if (source && !source->Loop()) ScheduleEnd(id, *t);
    }
}

} // namespace lw
