#pragma once
// AudioStreamer: plays long clips (music) from disk without decoding them whole. Each streamed voice keeps a
// few buffers queued on its OpenAL source; a thread of the audio system decodes the next chunk whenever one
// has been played and queues it behind the others. A looping stream reads on from the file's first frame when
// it reaches the end, inside the same chunk, so the loop is as seamless as the file.
//
// On a real-time device the thread does the work; an offline (loopback) device pumps every stream itself
// before it mixes, so what tests render is exact and independent of thread timing.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lw {

/// One streamed voice. Made by AudioStreamer::Start; the source that owns the voice keeps it.
class StreamVoice final {
public:
    ~StreamVoice();
    StreamVoice(const StreamVoice&) = delete;
    StreamVoice& operator=(const StreamVoice&) = delete;

    /// Frames per decoded chunk and chunks kept queued (about 1.1 s ahead at 44.1 kHz).
    static constexpr int CHUNK_FRAMES = 8192;
    static constexpr int CHUNKS = 6;

    bool Finished() const { return _finished.load(); }
    /// Playback position in seconds within the file.
    float Time() const;

private:
    friend class AudioStreamer;
    StreamVoice() = default;
    /// Decodes and queues what is missing; restarts the voice after an underrun. Returns false once done.
    bool Pump();
    void Close();
    bool Open();
    int Decode(std::vector<float>& out);

    mutable std::mutex _mutex;
    unsigned _voice = 0;
    std::string _file;
    void* _sndfile = nullptr;
    int _channels = 0;
    int _sampleRate = 0;
    int64_t _frames = 0;
    int64_t _readFrame = 0;
    bool _loop = false;
    bool _paused = false;
    bool _alive = true;
    bool _eof = false;
    std::atomic<bool> _finished{false};
    std::vector<unsigned> _free;
    /// Buffers on the voice in play order, with the file frame each starts at.
    std::vector<std::pair<unsigned, int64_t>> _queued;
    std::vector<float> _scratch;
};

class AudioStreamer final {
public:
    AudioStreamer();
    ~AudioStreamer();
    AudioStreamer(const AudioStreamer&) = delete;
    AudioStreamer& operator=(const AudioStreamer&) = delete;

    /// Starts streaming file on voice (an OpenAL source with nothing queued) from startSeconds; the first
    /// chunks are decoded by the thread (or the next offline mix), not here.
    std::shared_ptr<StreamVoice> Start(unsigned voice, const std::string& file, bool loop, float startSeconds,
                                       bool threaded);
    /// Stops the voice, unqueues and frees its buffers and forgets it. Safe to call twice.
    void Stop(const std::shared_ptr<StreamVoice>& stream);
    void SetPaused(const std::shared_ptr<StreamVoice>& stream, bool paused);
    void SetLoop(const std::shared_ptr<StreamVoice>& stream, bool loop);
    /// Decodes for every stream now (the offline device calls this before each mix).
    void PumpAll();
    /// Stops every stream (the device is closing).
    void StopAll();
    int Count() const;

private:
    void Run();
    /// PumpAll through a list the caller keeps (no allocation once it has room for every stream).
    void PumpAll(std::vector<std::shared_ptr<StreamVoice>>& reuse);
    void EnsureThread();
    std::vector<std::shared_ptr<StreamVoice>> Snapshot() const;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<std::shared_ptr<StreamVoice>> _streams;
    std::thread _thread;
    bool _quit = false;
};

} // namespace lw
