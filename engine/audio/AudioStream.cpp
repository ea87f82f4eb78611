#include "engine/audio/AudioStream.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace lw {

AudioStream::AudioStream() = default;

AudioStream::~AudioStream() {
    Release();
    if (Engine::Exists())
        if (auto* sys = Engine::Get().FindSystem<AudioSystem>()) sys->Unregister(*this);
}

void AudioStream::Release() {
    // Ids of a device that has already closed were freed with it.
    if (_voice && _generation == AudioSystem::Generation()) {
        alSourceStop(_voice);
        alSourcei(_voice, AL_BUFFER, 0);
        ALuint v = _voice;
        alDeleteSources(1, &v);
        for (auto& q : _queued)
            _free.push_back(q.first);
        if (!_free.empty()) alDeleteBuffers(static_cast<ALsizei>(_free.size()), _free.data());
    }
    _voice = 0;
    _free.clear();
    _queued.clear();
    _wantPlaying = false;
    _playedBefore = 0;
}

bool AudioStream::EnsureVoice() {
    if (_voice && _generation == AudioSystem::Generation()) return true;
    Release();
    if (!Engine::Exists()) return false;
    auto& sys = Engine::Get().System<AudioSystem>();
    if (!sys.EnsureOpen()) return false;
    sys.Register(*this);
    ALuint v = 0;
    alGetError();
    alGenSources(1, &v);
    if (alGetError() != AL_NO_ERROR) return false;
    _voice = v;
    _generation = AudioSystem::Generation();
    alSourcei(_voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(_voice, AL_ROLLOFF_FACTOR, 0);
    alSource3f(_voice, AL_POSITION, 0, 0, 0);
    alSourcef(_voice, AL_GAIN, _volume);
    return true;
}

void AudioStream::Recycle() {
    ALint processed = 0;
    alGetSourcei(_voice, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(_voice, 1, &b);
        _free.push_back(b);
        auto it = std::find_if(_queued.begin(), _queued.end(), [&](auto& q) { return q.first == b; });
        if (it != _queued.end()) {
            _playedBefore += it->second;
            _queued.erase(it);
        }
    }
}

void AudioStream::Queue(const float* samples, int frames, int channels, int sampleRate) {
    if (frames <= 0 || (channels != 1 && channels != 2) || !EnsureVoice()) return;
    Recycle();
    // A stream that ran dry is stopped: start it afresh so the new buffer is not counted as played.
    ALint was = 0;
    alGetSourcei(_voice, AL_SOURCE_STATE, &was);
    if (was == AL_STOPPED) alSourceRewind(_voice);
    ALuint b = 0;
    if (!_free.empty()) {
        b = _free.back();
        _free.pop_back();
    } else {
        alGenBuffers(1, &b);
    }
    alBufferData(b, channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, samples,
                 static_cast<ALsizei>(static_cast<size_t>(frames) * static_cast<size_t>(channels) * sizeof(float)),
                 sampleRate);
    alSourceQueueBuffers(_voice, 1, &b);
    _queued.push_back({b, static_cast<float>(frames) / static_cast<float>(sampleRate)});
    // A stream that ran dry stops by itself; it goes on as soon as more arrives.
    if (_wantPlaying) {
        ALint state = 0;
        alGetSourcei(_voice, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(_voice);
    }
}

void AudioStream::Play() {
    _wantPlaying = true;
    if (!_voice || _generation != AudioSystem::Generation() || _queued.empty()) return;
    ALint state = 0;
    alGetSourcei(_voice, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return;
    // A stream that ran dry still holds the buffers it played: restarting would play them again.
    if (state == AL_STOPPED) Recycle();
    if (!_queued.empty()) alSourcePlay(_voice);
}

void AudioStream::Pause() {
    _wantPlaying = false;
    if (_voice && _generation == AudioSystem::Generation()) alSourcePause(_voice);
}

void AudioStream::Stop() {
    _wantPlaying = false;
    if (!_voice || _generation != AudioSystem::Generation()) return;
    alSourceStop(_voice);
    Recycle();
    // Unqueue whatever was left (stopping marks every queued buffer processed).
    alSourcei(_voice, AL_BUFFER, 0);
    for (auto& q : _queued)
        _free.push_back(q.first);
    _queued.clear();
    _playedBefore = 0;
    // Back to the initial state: buffers queued from now on wait to be played.
    alSourceRewind(_voice);
}

bool AudioStream::IsPlaying() const {
    if (!_voice || _generation != AudioSystem::Generation()) return false;
    ALint state = 0;
    alGetSourcei(_voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioStream::QueuedSeconds() const {
    if (!_voice || _generation != AudioSystem::Generation()) return 0;
    ALint processed = 0;
    alGetSourcei(_voice, AL_BUFFERS_PROCESSED, &processed);
    float total = 0;
    for (size_t i = static_cast<size_t>(std::max(processed, 0)); i < _queued.size(); ++i)
        total += _queued[i].second;
    ALfloat offset = 0;
    alGetSourcef(_voice, AL_SEC_OFFSET, &offset);
    return std::max(total - offset, 0.0f);
}

double AudioStream::PlayedSeconds() const {
    if (!_voice || _generation != AudioSystem::Generation()) return 0;
    double played = _playedBefore;
    ALint state = 0;
    alGetSourcei(_voice, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
        // Ran dry: everything still queued has been heard.
        for (auto& q : _queued)
            played += q.second;
        return played;
    }
    // The offset counts from the first buffer still queued, processed ones included.
    ALfloat offset = 0;
    alGetSourcef(_voice, AL_SEC_OFFSET, &offset);
    return played + offset;
}

void AudioStream::SetVolume(float volume) {
    _volume = std::max(volume, 0.0f);
    if (_voice && _generation == AudioSystem::Generation()) alSourcef(_voice, AL_GAIN, _volume);
}

} // namespace lw
