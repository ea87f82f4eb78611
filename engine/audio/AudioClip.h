#pragma once
// AudioClip: a decoded sound (WAV, OGG or FLAC through libsndfile, or samples made by code) kept as float PCM,
// uploaded to an OpenAL buffer the first time a source plays it on the open device.
// Clips by resource path are cached through Resources, so every source playing "audio/ui/click" shares one.
// A streamed clip (music) holds no samples: it knows its file and format, and a source playing it decodes
// the file in chunks on the audio thread (AudioStreamer).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class AudioClip final {
public:
    /// The clip at a resource path ("audio/ui/click" finds audio/ui/click.wav, .ogg or .flac), cached;
    /// null with a logged error when there is no such file or it cannot be decoded.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
    /// The clip at a resource path, to be streamed from its file (cached apart from Load's); only the
    /// header is read here. Null with a logged error when there is no such file or it cannot be read.
    static std::shared_ptr<AudioClip> LoadStreamed(std::string_view resourcePath);
    /// Decodes a file by its full path (not cached); null with a logged error on failure.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& filePath, std::string name = "");
    /// A clip from interleaved samples in [-1, 1]; one or two channels.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate);

    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    /// The resource path it was loaded from ("" for clips made by code).
    const std::string& Path() const { return _path; }
    /// Length in seconds.
    float Length() const;
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    int64_t Frames() const;
    const std::vector<float>& Samples() const { return _samples; }
    bool IsStreamed() const { return _streamed; }
    /// The file a streamed clip plays from ("" otherwise).
    const std::string& StreamFile() const { return _streamFile; }

    /// The clip's buffer on the open device, uploaded on first use; 0 when no device is open.
    unsigned Buffer();
    /// Forgets the buffer (the device is closing); called by the audio system.
    void ReleaseBuffer();

private:
    std::string _name;
    std::string _path;
    std::vector<float> _samples;
    int _channels = 1;
    int _sampleRate = 44100;
    unsigned _buffer = 0;
    uint64_t _bufferGeneration = 0;
    bool _streamed = false;
    std::string _streamFile;
    int64_t _streamFrames = 0;
};

} // namespace lw
