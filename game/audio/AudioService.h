#pragma once
// AudioService: plays the game's sound effects by AudioId, runs loops, and holds the effects and music
// switches. One per process (from the shared registry); Setup() creates its persistent "Audio Service" object.
// With effects off nothing plays and nothing is logged; changing either switch stops what it governs.

#include <memory>
#include <string>

#include "engine/core/Life.h"
#include "game/core/ServiceInterfaces.h"
#include "game/audio/AudioId.h"

namespace lw {

class AudioClip;
class AudioLibrary;
class AudioServiceComponent;

class AudioService : public IAudioService {
public:
    /// The service Setup() was last called on.
    static inline AudioService* _instance = nullptr;

    ~AudioService() override;

    /// Creates the "Audio Service" object (both switches on) unless it exists; stores this as _instance.
    void Setup() override;

    bool effectsActive() const override { return _effectsActive; }
    /// Stores the switch, then stops every loop (also when switching on).
    void SetEffectsActive(bool active) override;
    bool musicActive() const override { return _musicActive; }
    /// Stores the switch, then stops the background track.
    void SetMusicActive(bool active) override;

    void PlayEffect(AudioId id);
    /// PlayEffect, returning the length of the clip it started (0 when nothing played).
    float PlayEffectTimed(AudioId id);
    void PlayLoop(AudioId id);
    void StopLoop(AudioId id);
    void StopAllLoops();
    void StopMusic();
    void PlayClip(const std::shared_ptr<AudioClip>& clip, float volume);
    /// Plays the clip at a resource path once; its length, or 0 when nothing played.
    float PlayClip(const std::string& resourcePath, float volume);
    /// Loads effects ahead of their first play (at level load); the resource cache keeps them until the next
    /// scene switch, so a first chime in the middle of play reads no file.
    void PreloadEffect(AudioId id);
    void PreloadClip(const std::string& resourcePath);
    void PlayMusic(AudioId id);
    /// Cuts every one-shot effect in flight (leaving a level, the end of the outro).
    void CancelAllEffects();
    /// Length in seconds of the clip an item of id would play; 0 when there is none.
    float GetDuration(AudioId id);
    void AddItems(const AudioLibrary& library);
    void RemoveItems(const AudioLibrary& library);

    /// The component, or null before Setup() (or after its object was destroyed).
    AudioServiceComponent* ServiceComponent() const { return _audioServiceComponent.Get(); }

private:
    bool _effectsActive = false;
    bool _musicActive = false;
    WeakPtr<AudioServiceComponent> _audioServiceComponent;
};

} // namespace lw
