#pragma once
// AudioStream: a voice fed with PCM chunks as they are decoded (a video's sound track), played in 2D without
// effects. Chunks queue behind each other on the device; played buffers are reused. Stop drops everything
// queued. The stream belongs to the open device: when the device closes it falls silent and starts afresh with
// the next chunk.

#include <cstdint>
#include <vector>

namespace lw {

class AudioStream final {
public:
    AudioStream();
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    /// Appends interleaved float samples (one or two channels).
    void Queue(const float* samples, int frames, int channels, int sampleRate);
    /// Starts or continues playback of what is queued (it keeps going as more is queued).
    void Play();
    void Pause();
    /// Stops and drops every queued chunk.
    void Stop();
    bool IsPlaying() const;
    /// Seconds queued but not yet played.
    float QueuedSeconds() const;
    /// Seconds played since the stream started or was last stopped, as far as the device has mixed them
    /// (the clock a video follows).
    double PlayedSeconds() const;
    void SetVolume(float volume);
    float Volume() const { return _volume; }

    /// Frees the voice and its buffers (the device is closing); called by the audio system.
    void Release();

private:
    bool EnsureVoice();
    void Recycle();

    unsigned _voice = 0;
    uint64_t _generation = 0;
    std::vector<unsigned> _free;
    std::vector<std::pair<unsigned, float>> _queued; // buffer, seconds
    float _volume = 1;
    bool _wantPlaying = false;
    double _playedBefore = 0; // seconds of the buffers already unqueued since the last stop
};

} // namespace lw
