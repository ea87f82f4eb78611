#pragma once
// AudioSource: plays a clip on the audio device from its object. One main voice (Play, Pause, Stop, time,
// loop) plus any number of one-shot voices that overlap freely (PlayOneShot); Stop and Pause act on all of
// them. With play on awake the clip starts from its beginning whenever the source becomes enabled; a disabled
// source is silent. Spatial blend 0 is 2D playback (no position, no attenuation); above 0 the voice sits at
// the object's world position relative to the listener.
// Effects: a low-pass filter on the listener's object reaches every source that does not bypass listener
// effects; one on the source's own object reaches it unless it bypasses source effects. The engine has no
// reverb zones, so bypassReverbZones is kept as data only.
// A streamed clip (AudioClip::LoadStreamed) plays on the main voice fed chunk by chunk from its file.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace lw {

class AudioClip;
class StreamVoice;

class AudioSource final : public Component {
    LW_COMPONENT(AudioSource)
public:
    AudioSource();
    ~AudioSource() override;
    void Reflect(Reflector& r) override;

    /// The clip of the main voice (loaded from its resource path on first use).
    const std::shared_ptr<AudioClip>& Clip() const;
    /// Sets the clip of the main voice (stopping it when it changes).
    void SetClip(std::shared_ptr<AudioClip> clip);
    /// Sets the clip by resource path ("" clears it).
    void SetClipPath(const std::string& resourcePath);

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    /// A second gain on top of the volume (1 = none), for mixing that must not touch fades of the volume.
    float GainScale() const { return _gainScale; }
    void SetGainScale(float scale);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }
    /// Distance within which a positioned source is heard at full volume; it halves at twice that.
    float MinDistance() const { return _minDistance; }
    /// 0 = 2D playback, 1 = positioned in the world.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    bool BypassEffects() const { return _bypassEffects; }
    void SetBypassEffects(bool value);
    bool BypassListenerEffects() const { return _bypassListenerEffects; }
    void SetBypassListenerEffects(bool value);
    bool BypassReverbZones() const { return _bypassReverbZones; }
    void SetBypassReverbZones(bool value) { _bypassReverbZones = value; }

    /// Starts the clip on the main voice from its beginning (or from a time set while stopped).
    void Play();
    /// Plays a clip once on a voice of its own at volume x volumeScale; overlaps the main voice and other
    /// one-shots.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    /// Stops the main voice and every one-shot.
    void Stop();
    /// Pauses the main voice and every one-shot; UnPause continues them where they were.
    void Pause();
    void UnPause();
    /// True while the main voice plays (not while paused).
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }
    /// One-shot voices still sounding.
    int ActiveOneShots() const;
    /// Playback position of the main voice in seconds.
    float GetTime() const;
    /// Moves the main voice to seconds (wrapped into the clip); while stopped, the next Play starts there.
    void SetTime(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Used by the audio system.
    void UpdateVoices();
    void ReleaseVoices();
    void ApplyFilters();

private:
    unsigned MainVoice();
    unsigned NewVoice();
    void ApplySettings(unsigned voice, float gain);
    void PruneOneShots() const;
    void PlaceVoices();
    void StopStream();

    struct OneShot {
        unsigned voice;
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
    };

    std::string _clipPath;
    mutable std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    float _gainScale = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    float _spatialBlend = 0;
    float _minDistance = 1;
    bool _bypassEffects = false;
    bool _bypassListenerEffects = false;
    bool _bypassReverbZones = false;

    unsigned _voice = 0;
    uint64_t _voiceGeneration = 0;
    bool _paused = false;
    float _pendingTime = 0;
    mutable std::vector<OneShot> _oneShots;
    std::shared_ptr<StreamVoice> _stream;
};

} // namespace lw
