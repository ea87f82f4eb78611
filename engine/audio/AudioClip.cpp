/*
 * Turns sound files or ready-made samples into clips and uploads them to OpenAL on demand. Load
 * and LoadStreamed go through the resource cache; the first decodes the whole file by way of
 * LoadFile, the second checks only the header and remembers the file. Buffer uploads the samples
 * once per device and stamps the buffer with the audio system's generation. That stamp is how
 * Buffer and ReleaseBuffer tell a live buffer from one that went away with a closed device.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace lw {

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    // Sound effects are looked up every time they play: the key is built in a kept buffer, not a new string.
    thread_local std::string key;
    // The prefix keeps these entries apart from streamed clips of the same path. The kept buffer
    // is per thread, so two threads loading at once do not overwrite each other's key.
    key.assign("AudioClip:").append(resourcePath);
    return Resources::Cached<AudioClip>(key, [&]() -> std::shared_ptr<AudioClip> {
        std::string file = Resources::FindFile(resourcePath, {".wav", ".ogg", ".flac"});
        if (file.empty()) {
            Log::Error("[AudioClip::Load] No audio file for {0}", std::string(resourcePath));
            return nullptr;
        }
        auto clip = LoadFile(file);
        // LoadFile leaves the path empty; it is set here because AudioSource compares a clip's
        // path with its own to see whether they still match.
        if (clip) clip->_path = std::string(resourcePath);
        return clip;
    });
}

std::shared_ptr<AudioClip> AudioClip::LoadStreamed(std::string_view resourcePath) {
    std::string key = "AudioClipStream:" + std::string(resourcePath);
    return Resources::Cached<AudioClip>(key, [&]() -> std::shared_ptr<AudioClip> {
        std::string file = Resources::FindFile(resourcePath, {".ogg", ".wav", ".flac"});
        if (file.empty()) {
            Log::Error("[AudioClip::LoadStreamed] No audio file for {0}", std::string(resourcePath));
            return nullptr;
        }
        SF_INFO info{};
        SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
        if (!sf) {
            Log::Error("[AudioClip::LoadStreamed] Cannot open {0}", file);
            return nullptr;
        }
        // The file was opened only to read its format, so the handle is closed before any check
        // can return.
        sf_close(sf);
        // Streams are not folded to mono as in LoadFile, so more than two channels are refused. An
        // empty file is refused as well.
        if (info.channels < 1 || info.channels > 2 || info.samplerate < 1 || info.frames <= 0) {
            Log::Error("[AudioClip::LoadStreamed] Cannot stream {0}", file);
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>(std::filesystem::path(file).stem().string(), std::vector<float>{},
                                                info.channels, info.samplerate);
        clip->_path = std::string(resourcePath);
        clip->_streamed = true;
        clip->_streamFile = file;
        clip->_streamFrames = info.frames;
        return clip;
    });
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& filePath, std::string name) {
    SF_INFO info{};
    SNDFILE* file = sf_open(filePath.c_str(), SFM_READ, &info);
    if (!file) {
        Log::Error("[AudioClip::LoadFile] Cannot open {0}: {1}", filePath, std::string(sf_strerror(nullptr)));
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        sf_close(file);
        Log::Error("[AudioClip::LoadFile] Unusable audio format in {0}", filePath);
        return nullptr;
    }
    // The buffer is sized from the header's frame count, then cut to what was really decoded, so a
    // file that ends early leaves no silent tail.
    std::vector<float> raw(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_float(file, raw.data(), info.frames);
    sf_close(file);
    raw.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
    int channels = info.channels;
    if (channels > 2) {
        // OpenAL buffers take mono or stereo; fold anything wider to mono.
        std::vector<float> mono(static_cast<size_t>(got));
        // Averages the interleaved samples of each frame; dividing by the channel count keeps the
        // result within the input's range. With six channels, frame 2 averages raw[12] to raw[17].
        for (size_t f = 0; f < mono.size(); ++f) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += raw[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            mono[f] = sum / static_cast<float>(channels);
        }
        raw = std::move(mono);
        channels = 1;
    }
    if (name.empty()) name = std::filesystem::path(filePath).stem().string();
    return std::make_shared<AudioClip>(std::move(name), std::move(raw), channels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
    // Refused here because the constructor does not check: it takes a remainder by the channel
    // count, and Length divides by the rate.
    if (channels < 1 || channels > 2 || sampleRate < 1) {
        Log::Error("[AudioClip::FromSamples] Unsupported layout channels={0} rate={1}", channels, sampleRate);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate) {
    // Drops a trailing partial frame, so the data is always whole frames: five stereo samples
    // become four. The channel count must not be zero.
    _samples.resize(_samples.size() - _samples.size() % static_cast<size_t>(_channels));
}

AudioClip::~AudioClip() {
    ReleaseBuffer();
}

int64_t AudioClip::Frames() const {
    // A streamed clip holds no samples, so its count comes from the file header.
    if (_streamed) return _streamFrames;
    return static_cast<int64_t>(_samples.size()) / _channels;
}

float AudioClip::Length() const {
    return static_cast<float>(Frames()) / static_cast<float>(_sampleRate);
}

// Returns the existing buffer only if it was made on the current device; otherwise uploads again.
// Gives 0 for a clip without samples, which includes streamed ones, and when OpenAL reports an
// error.
unsigned AudioClip::Buffer() {
    if (_buffer != 0 && _bufferGeneration == AudioSystem::Generation()) return _buffer;
    if (_samples.empty()) return 0;
    ALuint buffer = 0;
    // Clears an error left by an earlier call, so the check below concerns only the new buffer.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = _channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    alBufferData(buffer, format, _samples.data(), static_cast<ALsizei>(_samples.size() * sizeof(float)), _sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("[AudioClip::Buffer] The device refused the samples of {0}", _name);
        return 0;
    }
    _buffer = buffer;
    _bufferGeneration = AudioSystem::Generation();
    // Tracked only after a successful upload, so that the audio system can have the buffer
    // released; ReleaseBuffer undoes this.
    AudioSystem::TrackClip(*this);
    return _buffer;
}

void AudioClip::ReleaseBuffer() {
    // Makes a second call harmless, such as the destructor running after the audio system has
    // already released the buffer.
    if (_buffer == 0) return;
    // A buffer of a device that is already gone was freed with it.
    if (_bufferGeneration == AudioSystem::Generation()) {
        ALuint b = _buffer;
        alDeleteBuffers(1, &b);
    }
    _buffer = 0;
    AudioSystem::UntrackClip(*this);
}

} // namespace lw
