/*
 * Plays clips through OpenAL sources, called voices here: one main voice for Play and a
 * short-lived one for each one-shot. Play resolves the clip, gets the main voice, then either
 * attaches the clip's whole buffer or hands the voice to the streamer. Voice ids mean something
 * only while _voiceGeneration equals the audio system's generation, so that is compared before
 * voices are touched. Setters store their value and push it to the live voices, and UpdateVoices
 * does the upkeep: it frees finished one-shots and streams and moves positioned voices.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStreamer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioSource);

namespace {

// Null when there is no engine, so the destructor can still get through StopStream after the
// engine is gone.
AudioSystem* System() {
    return Engine::Exists() ? &Engine::Get().System<AudioSystem>() : nullptr;
}

ALint State(unsigned voice) {
    // A failed query leaves this value as it is, so a bad voice counts as not playing.
    ALint state = AL_INITIAL;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state;
}

void DeleteVoice(unsigned voice) {
    ALuint v = voice;
    // The stop has to come first, because OpenAL refuses to change the buffer of a playing source.
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, 0);
    alDeleteSources(1, &v);
}

} // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    // After OnDestroy this finds nothing left to do, since ReleaseVoices clears the ids it has
    // deleted.
    ReleaseVoices();
    if (Engine::Exists())
        if (auto* sys = Engine::Get().FindSystem<AudioSystem>()) sys->Unregister(*this);
}

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", _clipPath);
    // If the path read differs from the loaded clip's, the clip is dropped and Clip() loads the
    // new one when next asked.
    if (r.IsReading() && _clip && _clip->Path() != _clipPath) _clip.reset();
    r.Field("volume", _volume);
    r.Field("pitch", _pitch);
    r.Field("loop", _loop);
    r.Field("mute", _mute);
    r.Field("playOnAwake", _playOnAwake);
    r.Field("spatialBlend", _spatialBlend);
    r.Field("minDistance", _minDistance);
    r.Field("bypassEffects", _bypassEffects);
    r.Field("bypassListenerEffects", _bypassListenerEffects);
    r.Field("bypassReverbZones", _bypassReverbZones);
}

// Loads the clip by its path on first use. A failed load leaves _clip null, so the next call tries
// again.
const std::shared_ptr<AudioClip>& AudioSource::Clip() const {
    if (!_clip && !_clipPath.empty()) _clip = AudioClip::Load(_clipPath);
    return _clip;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip && (!clip || clip->Path() == _clipPath)) return;
    StopStream();
    // The buffer is detached before the clip is let go: OpenAL will not delete a buffer that a
    // source still holds, and this may be the clip's last owner.
    if (_voice && _voiceGeneration == AudioSystem::Generation()) {
        alSourceStop(_voice);
        alSourcei(_voice, AL_BUFFER, 0);
    }
    _paused = false;
    _pendingTime = 0;
    _clip = std::move(clip);
    _clipPath = _clip ? _clip->Path() : "";
}

void AudioSource::SetClipPath(const std::string& resourcePath) {
    SetClip(resourcePath.empty() ? nullptr : AudioClip::Load(resourcePath));
    // SetClip has just overwritten the path with the clip's own, or with nothing if the load
    // failed. Storing it again keeps the requested path in either case.
    _clipPath = resourcePath;
}

void AudioSource::Awake() {
    // Loads the clip ahead of time, so the first Play does not have to wait for decoding.
    Clip();
    // Room for several overlapping one-shots, so a quick series of effects does not grow the list mid-play.
    _oneShots.reserve(16);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && Clip()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoices();
    if (auto* sys = Engine::Get().FindSystem<AudioSystem>()) sys->Unregister(*this);
}

// Makes a voice on the open device, or returns 0 when there is no engine, no device or no free
// source. It is also the place where a source notices that the device has changed.
unsigned AudioSource::NewVoice() {
    AudioSystem* sys = System();
    if (!sys || !sys->EnsureOpen()) return 0;
    // This runs for each new voice, so Register has to cope with a source it already knows.
    sys->Register(*this);
    // Old ids are forgotten, not deleted, because the same numbers may name other voices on the
    // new device.
    if (_voiceGeneration != AudioSystem::Generation()) {
        // Everything this source knew belonged to a device that has closed since.
        _voice = 0;
        _oneShots.clear();
        _voiceGeneration = AudioSystem::Generation();
    }
    ALuint voice = 0;
    alGetError();
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR) return 0;
    return voice;
}

// Reuses the main voice while its device is open. A failure stores 0, so the next call tries
// again.
unsigned AudioSource::MainVoice() {
    if (_voice && _voiceGeneration == AudioSystem::Generation()) return _voice;
    unsigned voice = NewVoice();
    _voice = voice;
    return _voice;
}

// Sends all stored settings to one voice. The caller passes volume times any one-shot scale, and
// _gainScale is applied here: volume 0.5, scale 0.8 and _gainScale 0.5 give a gain of 0.2.
void AudioSource::ApplySettings(unsigned voice, float gain) {
    alSourcef(voice, AL_GAIN, _mute ? 0.0f : std::max(gain * _gainScale, 0.0f));
    // OpenAL accepts only a pitch above zero, so zero and negative values play at 0.01.
    alSourcef(voice, AL_PITCH, std::max(_pitch, 0.01f));
    // The blend works as a switch: 0 is flat, and 0.3 is positioned just as fully as 1. A flat
    // voice sits at the listener with no rolloff, so distance does not change it.
    bool flat = _spatialBlend <= 0;
    alSourcei(voice, AL_SOURCE_RELATIVE, flat ? AL_TRUE : AL_FALSE);
    alSourcef(voice, AL_ROLLOFF_FACTOR, flat ? 0.0f : 1.0f);
    alSourcef(voice, AL_REFERENCE_DISTANCE, std::max(_minDistance, 0.01f));
    alSourcef(voice, AL_MAX_DISTANCE, 500.0f);
    Vec3 p = flat ? Vec3{} : GetTransform().Position();
    alSource3f(voice, AL_POSITION, p.x, p.y, p.z);
    if (auto* sys = System()) sys->ApplyFilter(*this, voice);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("[AudioSource::Play] Cannot play a disabled audio source on {0}", GetObject().Name());
        return;
    }
    const auto& clip = Clip();
    if (!clip) return;
    unsigned voice = MainVoice();
    if (!voice) return;
    if (clip->IsStreamed()) {
        // The old stream has to end before a new one feeds the same voice.
        StopStream();
        alSourceStop(voice);
        ApplySettings(voice, _volume);
        AudioSystem* sys = System();
        // The streamer starts the voice itself, so alSourcePlay is not called here. It gets the
        // loop flag because the voice only ever holds chunks of the file.
        _stream = sys->Streamer().Start(voice, clip->StreamFile(), _loop, _pendingTime, !sys->IsOffline());
        _pendingTime = 0;
        _paused = false;
        return;
    }
    unsigned buffer = clip->Buffer();
    if (!buffer) return;
    // Stopping allows the buffer to be changed, and it also means that Play on a playing source
    // starts over.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
    ApplySettings(voice, _volume);
    alSourcePlay(voice);
    // Uses up a position set while stopped: SetTime(2) followed by Play starts two seconds in.
    if (_pendingTime > 0) alSourcef(voice, AL_SEC_OFFSET, _pendingTime);
    _pendingTime = 0;
    _paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("[AudioSource::PlayOneShot] Cannot play a disabled audio source on {0}", GetObject().Name());
        return;
    }
    // Finished voices are freed first, since a device has a limited number of sources.
    PruneOneShots();
    unsigned voice = NewVoice();
    if (!voice) return;
    unsigned buffer = clip->Buffer();
    // A streamed clip has no samples and so no buffer; the new voice is then given back at once.
    if (!buffer) {
        DeleteVoice(voice);
        return;
    }
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    ApplySettings(voice, _volume * volumeScale);
    alSourcePlay(voice);
    // The entry holds the clip so that its buffer outlives the voice, and the scale so that
    // SetVolume can work out the gain again.
    _oneShots.push_back({voice, std::move(clip), volumeScale});
}

void AudioSource::StopStream() {
    if (!_stream) return;
    if (AudioSystem* sys = System()) sys->Streamer().Stop(_stream);
    _stream.reset();
}

// The main voice is only stopped and stays for the next Play, while one-shot voices are deleted. A
// position waiting for the next Play is dropped too.
void AudioSource::Stop() {
    StopStream();
    if (_voice && _voiceGeneration == AudioSystem::Generation()) alSourceStop(_voice);
    if (_voiceGeneration == AudioSystem::Generation())
        for (auto& o : _oneShots)
            DeleteVoice(o.voice);
    _oneShots.clear();
    _paused = false;
    _pendingTime = 0;
}

void AudioSource::Pause() {
    if (_voiceGeneration != AudioSystem::Generation()) return;
    bool any = false;
    if (_stream && !_stream->Finished()) {
        System()->Streamer().SetPaused(_stream, true);
        any = true;
    }
    if (_voice && State(_voice) == AL_PLAYING) {
        alSourcePause(_voice);
        any = true;
    }
    for (auto& o : _oneShots)
        if (State(o.voice) == AL_PLAYING) {
            alSourcePause(o.voice);
            any = true;
        }
    // Set only if something was really playing; the old value is kept so that a second Pause does
    // not undo the first.
    _paused = _paused || any;
}

void AudioSource::UnPause() {
    if (!_paused || _voiceGeneration != AudioSystem::Generation()) return;
    if (_stream) System()->Streamer().SetPaused(_stream, false);
    // Only paused voices are resumed, because alSourcePlay on a playing one would start it from
    // the beginning.
    if (_voice && State(_voice) == AL_PAUSED) alSourcePlay(_voice);
    for (auto& o : _oneShots)
        if (State(o.voice) == AL_PAUSED) alSourcePlay(o.voice);
    _paused = false;
}

bool AudioSource::IsPlaying() const {
    // The stream decides, not its voice, which can stop for a moment if its queue runs dry.
    // One-shots do not count as playing here.
    if (_stream) return !_paused && !_stream->Finished();
    if (!_voice || _voiceGeneration != AudioSystem::Generation()) return false;
    return State(_voice) == AL_PLAYING;
}

void AudioSource::PruneOneShots() const {
    if (_voiceGeneration != AudioSystem::Generation()) {
        _oneShots.clear();
        return;
    }
    // Paused one-shots are kept, as UnPause has to find them. Deleting the voice before the entry
    // goes keeps the clip alive until its buffer is detached.
    std::erase_if(_oneShots, [](const OneShot& o) {
        ALint s = State(o.voice);
        if (s == AL_PLAYING || s == AL_PAUSED) return false;
        DeleteVoice(o.voice);
        return true;
    });
}

int AudioSource::ActiveOneShots() const {
    PruneOneShots();
    return static_cast<int>(_oneShots.size());
}

// Asks the stream first, then a playing or paused voice, and otherwise returns the position
// waiting for the next Play. A finished stream reports 0.
float AudioSource::GetTime() const {
    if (_stream) return _stream->Finished() ? 0 : _stream->Time();
    if (_voice && _voiceGeneration == AudioSystem::Generation()) {
        ALint s = State(_voice);
        if (s == AL_PLAYING || s == AL_PAUSED) {
            ALfloat t = 0;
            alGetSourcef(_voice, AL_SEC_OFFSET, &t);
            return t;
        }
    }
    return _pendingTime;
}

void AudioSource::SetTime(float seconds) {
    const auto& clip = Clip();
    float length = clip ? clip->Length() : 0;
    if (length <= 0 || !std::isfinite(seconds)) return;
    // Wraps the position into the clip: with a length of 10 s, 23 becomes 3 and 10 becomes 0.
    // Negative values become 0.
    seconds = std::fmod(std::max(seconds, 0.0f), length);
    if (_stream) {
        // A stream is restarted at the new position.
        _pendingTime = seconds;
        if (!_paused) Play();
        return;
    }
    if (_voice && _voiceGeneration == AudioSystem::Generation()) {
        ALint s = State(_voice);
        if (s == AL_PLAYING || s == AL_PAUSED) {
            alSourcef(_voice, AL_SEC_OFFSET, seconds);
            return;
        }
    }
    // Nothing is playing, so the position waits for the next Play.
    _pendingTime = seconds;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::max(volume, 0.0f);
    if (_voiceGeneration != AudioSystem::Generation()) return;
    // Must give the same gain as ApplySettings, or a volume change would make a voice jump.
    if (_voice) alSourcef(_voice, AL_GAIN, _mute ? 0.0f : _volume * _gainScale);
    for (auto& o : _oneShots)
        alSourcef(o.voice, AL_GAIN, _mute ? 0.0f : _volume * o.volumeScale * _gainScale);
}

void AudioSource::SetGainScale(float scale) {
    _gainScale = std::max(scale, 0.0f);
    // Setting the unchanged volume again sends the new gain to all voices; SetMute does the same.
    SetVolume(_volume);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    SetVolume(_volume);
}

void AudioSource::SetPitch(float pitch) {
    // Stored as given and limited only when sent to OpenAL.
    _pitch = pitch;
    if (_voiceGeneration != AudioSystem::Generation()) return;
    if (_voice) alSourcef(_voice, AL_PITCH, std::max(_pitch, 0.01f));
    for (auto& o : _oneShots)
        alSourcef(o.voice, AL_PITCH, std::max(_pitch, 0.01f));
}

// Reaches the stream and the main voice at once; one-shots never loop and are left alone.
void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_stream) System()->Streamer().SetLoop(_stream, loop);
    if (_voice && _voiceGeneration == AudioSystem::Generation())
        alSourcei(_voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = Clamp01(blend);
    PlaceVoices();
}

void AudioSource::SetBypassEffects(bool value) {
    _bypassEffects = value;
    ApplyFilters();
}

void AudioSource::SetBypassListenerEffects(bool value) {
    _bypassListenerEffects = value;
    ApplyFilters();
}

void AudioSource::ApplyFilters() {
    if (_voiceGeneration != AudioSystem::Generation()) return;
    auto* sys = System();
    if (!sys) return;
    if (_voice) sys->ApplyFilter(*this, _voice);
    for (auto& o : _oneShots)
        sys->ApplyFilter(*this, o.voice);
}

void AudioSource::UpdateVoices() {
    if (_voiceGeneration != AudioSystem::Generation()) return;
    PruneOneShots();
    // A stream that played to its end gives its buffers back.
    if (_stream && _stream->Finished()) StopStream();
    // 2D voices were placed when they started; only positioned ones follow their object.
    if (_spatialBlend > 0) PlaceVoices();
}

// Repeats the placement part of ApplySettings for all live voices, so the two have to be changed
// together.
void AudioSource::PlaceVoices() {
    if (_voiceGeneration != AudioSystem::Generation()) return;
    bool flat = _spatialBlend <= 0;
    Vec3 p = flat ? Vec3{} : GetTransform().Position();
    auto place = [&](unsigned v) {
        alSourcei(v, AL_SOURCE_RELATIVE, flat ? AL_TRUE : AL_FALSE);
        alSourcef(v, AL_ROLLOFF_FACTOR, flat ? 0.0f : 1.0f);
        alSource3f(v, AL_POSITION, p.x, p.y, p.z);
    };
    if (_voice) place(_voice);
    for (auto& o : _oneShots)
        place(o.voice);
}

void AudioSource::ReleaseVoices() {
    // The stream goes first, because the streamer must not feed a voice that is being deleted.
    StopStream();
    if (_voiceGeneration == AudioSystem::Generation()) {
        if (_voice) DeleteVoice(_voice);
        for (auto& o : _oneShots)
            DeleteVoice(o.voice);
    }
    _voice = 0;
    _oneShots.clear();
    _paused = false;
}

} // namespace lw
