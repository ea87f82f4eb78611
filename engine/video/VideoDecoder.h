#pragma once
// VideoDecoder: opens a video file with libavformat and decodes it on a worker thread: pictures converted to
// RGBA (libswscale) into a bounded queue of frames, and the sound track converted to interleaved float stereo
// (libswresample) into a queue of chunks. The worker waits while the picture queue is full, so memory stays
// bounded; the consumer takes frames by time from the main thread. Seek restarts decoding at a time (frames
// before it are decoded but not queued). Frame and chunk buffers are recycled.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace lw {

struct VideoFrame {
    double time = 0;
    int64_t index = 0;
    std::vector<uint8_t> rgba;
};

struct VideoAudioChunk {
    double time = 0;
    int frames = 0;
    std::vector<float> samples; // interleaved stereo
};

class VideoDecoder final {
public:
    /// Pictures decoded ahead; four keep a 1080p video under 35 MB of queued frames.
    static constexpr size_t FRAME_QUEUE = 4;
    static constexpr int AUDIO_CHANNELS = 2;

    /// Opens a file and starts decoding; null with a logged error when it cannot be read.
    static std::unique_ptr<VideoDecoder> Open(const std::string& path);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    double FrameRate() const { return _frameRate; }
    /// Length in seconds (0 when the file does not say).
    double Duration() const { return _duration; }
    bool HasAudio() const { return _audio != nullptr; }
    int AudioSampleRate() const { return _audioRate; }

    /// Restarts decoding at seconds; queued frames and chunks are dropped.
    void Seek(double seconds);
    /// The time of the next queued frame; false when none is queued.
    bool PeekFrameTime(double& time);
    /// Moves the next queued frame into out (out's old buffer is recycled); false when none is queued.
    bool PopFrame(VideoFrame& out);
    /// Waits up to seconds for a frame to be queued or the end to be reached; true when a frame is queued.
    bool WaitForFrame(double seconds);
    /// Waits up to seconds for sound reaching until to be decoded (or the end, or a full picture queue, when
    /// no more sound can come before pictures are taken); true when it is there.
    bool WaitForAudio(double until, double seconds);
    /// Moves the queued sound chunks that start before time into out.
    void PopAudio(double before, std::vector<VideoAudioChunk>& out);
    /// Returns a chunk's buffer for reuse.
    void RecycleAudio(VideoAudioChunk&& chunk);
    /// True when the whole file (from the last seek) is decoded and every frame was taken.
    bool Finished();
    /// Pictures decoded and queued since the last seek.
    int64_t FramesQueued() const { return _framesQueued.load(); }

private:
    VideoDecoder() = default;
    bool Init(const std::string& path);
    void Run();
    void DecodePacket(AVCodecContext* ctx, AVPacket* packet, bool video, uint64_t serial);
    void HandleVideoFrame(AVFrame* frame, uint64_t serial);
    void HandleAudioFrame(AVFrame* frame, uint64_t serial);

    AVFormatContext* _format = nullptr;
    AVCodecContext* _video = nullptr;
    AVCodecContext* _audio = nullptr;
    SwsContext* _sws = nullptr;
    SwrContext* _swr = nullptr;
    AVFrame* _frame = nullptr;
    AVPacket* _packet = nullptr;
    int _videoStream = -1;
    int _audioStream = -1;
    int _width = 0, _height = 0;
    double _frameRate = 25;
    double _duration = 0;
    double _startTime = 0;
    double _videoTimeBase = 0, _audioTimeBase = 0;
    int _audioRate = 48000;

    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;     // the worker: room in the queue, a seek, or quit
    std::condition_variable _produced; // the consumer: a frame was queued or the end was reached
    std::deque<VideoFrame> _frames;
    std::deque<VideoAudioChunk> _chunks;
    std::vector<std::vector<uint8_t>> _freeFrames;
    std::vector<std::vector<float>> _freeChunks;
    bool _quit = false;
    bool _eof = false;
    bool _seekPending = false;
    double _seekTarget = 0;
    double _discardBefore = 0;
    uint64_t _serial = 0;
    std::atomic<int64_t> _framesQueued{0};
};

} // namespace lw
