#pragma once
// BackgroundMusicServiceComponent: the persistent "BackgroundMusicService" object holding the music tracks,
// any number at once, each under a string id. Tracks come from a pool, fade in and out linearly, loop or play
// once. Music sources take listener effects, so the underwater muffling reaches music too.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace lw {

class AudioClip;
class BackgroundMusicItemComponent;
class TemplateInstancePool;

class BackgroundMusicServiceComponent final : public Component {
    LW_COMPONENT(BackgroundMusicServiceComponent)
public:
    void Awake() override;

    /// Starts a track under id; a looping id already playing only fades to the new volume, a one-shot id
    /// already playing fades out while the new track fades in.
    void Play(const std::string& id, const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
              float transitionDuration);
    void Stop(const std::string& id, float transitionDuration);
    void StopAll(float transitionDuration);
    void ChangeVolume(const std::string& id, float newVolume, float transitionDuration);
    /// Lowers every track to DUCK_GAIN for seconds (a voice speaks), then brings them back; gliding, not cut.
    void Duck(float seconds);
    float DuckGain() const { return _duckGain; }
    static constexpr float DUCK_GAIN = 0.4f;
    /// Seconds for the music to step back and to return.
    static constexpr float DUCK_ATTACK = 0.25f;
    static constexpr float DUCK_RELEASE = 1.0f;
    void Update() override;

    /// Silences every track by deactivating its object; Resume starts them again.
    void Pause();
    void Resume();

    bool IsPlaying(const std::string& id) const { return Track(id) != nullptr; }
    /// The track playing under id, or null.
    BackgroundMusicItemComponent* Track(const std::string& id) const;
    size_t TrackCount() const { return _idSourceMap.size(); }
    TemplateInstancePool* Pool() const { return _loopPool; }

private:
    void Release(BackgroundMusicItemComponent& track);
    /// Ends a one-shot track after its clip's length, by a delayed call owned by the track object.
    void ScheduleEnd(const std::string& id, BackgroundMusicItemComponent& track);

    void ApplyDuck();

    TemplateInstancePool* _loopPool = nullptr;
    float _duckGain = 1;
    double _duckUntil = -1;
    std::map<std::string, WeakPtr<BackgroundMusicItemComponent>> _idSourceMap;
};

} // namespace lw
