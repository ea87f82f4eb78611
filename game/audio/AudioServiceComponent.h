#pragma once
// AudioServiceComponent: the persistent "Audio Service" object behind AudioService. One source plays every
// one-shot effect (they overlap freely), one the optional background track, and a pool of looping sources
// plays one loop per id. Which clip an id plays comes from the main library "Prefabs/Audio/AudioLibrary",
// which other libraries (the voices of the current language) extend while they are loaded.
// Only the effects source takes listener effects: the underwater muffling reaches one-shots and voices, not
// loops or the background track.

#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioId.h"
#include "engine/tween/TweenHandle.h"
#include "game/audio/AudioLibrary.h"

namespace lw {

class AudioClip;
class AudioSource;
class TemplateInstancePool;

class AudioServiceComponent final : public Component {
    LW_COMPONENT(AudioServiceComponent)
public:
    static constexpr float FADE_DURATION = 0.6f;
    static constexpr const char* AUDIO_LIBRARY_PATH = "Prefabs/Audio/AudioLibrary";

    void Awake() override;

    /// Plays one item of id once on the effects source; the length of the clip played (0 for none). A voice-over
    /// ducks the music for as long as it speaks.
    float Play(AudioId id);
    /// Loads every clip of this id ahead of its first play (at level load), so playing it later reads no file.
    void Preload(AudioId id);
    /// Starts a loop of id unless one runs.
    void PlayLoop(AudioId id);
    void StopLoop(AudioId id);
    void StopAllLoops();
    /// Cuts every one-shot in flight.
    void Stop();
    /// Plays a clip once on the effects source.
    void PlayClip(const std::shared_ptr<AudioClip>& clip, float volume);
    /// Switches the background track to id's clip, cross-fading from a different one.
    void SetBackground(AudioId id);
    void StopBackground();
    /// An item of id chosen at random, or an empty item (with a warning) when the library has none.
    std::shared_ptr<AudioLibrary::Item> GetAudioItem(AudioId id);
    float GetDuration(AudioId id);
    void AddItems(const AudioLibrary& library);
    void RemoveItems(const AudioLibrary& library);

    /// The main library, created on first use.
    AudioLibrary& Library();
    AudioSource* EffectsSource() const { return _audioSource; }
    AudioSource* BackgroundSource() const { return _backgroundSource; }
    TemplateInstancePool* LoopPool() const { return _loopPool; }
    /// The source playing id's loop, or null.
    AudioSource* LoopSource(AudioId id) const;
    size_t RunningLoops() const { return _idLoopMap.size(); }

private:
    void EnsureParts();

    AudioLibrary* _audioLibraryInternal = nullptr;
    AudioSource* _audioSource = nullptr;
    AudioSource* _backgroundSource = nullptr;
    TemplateInstancePool* _loopPool = nullptr;
    std::map<AudioId, WeakPtr<AudioSource>> _idLoopMap;
    /// The fade-out of a background cross-fade that has not switched clips yet.
    TweenHandle _backgroundSwitch;
};

} // namespace lw
