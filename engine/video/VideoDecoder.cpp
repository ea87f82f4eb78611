/*
 * Demuxes, decodes and converts on one worker thread, with the FFmpeg contexts set up before that
 * thread starts and freed after it is joined, so they need no lock. The consumer shares only the
 * queues, the buffer pools and the flags, under _mutex. A packet goes from Run through
 * DecodePacket to a picture or sound handler, which queues the result and signals _produced. Seek
 * merely records a request and raises _serial; the worker carries it out, and work begun under an
 * older serial is thrown away instead of queued.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include "engine/video/FfmpegLibrary.h"

// Every FFmpeg call goes through the libraries opened on first use (Open checks they are there).
#define LW_FFMPEG_CALL(name) (::lw::FfmpegLibrary::Get()->name)
// These defines must follow the FFmpeg headers and FfmpegLibrary.h, or they would rewrite the
// declarations there. Inside its own expansion a macro name is not expanded again, so the member
// keeps its plain name. A newly used function needs an entry in LW_FFMPEG_FUNCTIONS and a define
// here; without the define the call refers to the linked symbol.
#define av_find_best_stream LW_FFMPEG_CALL(av_find_best_stream)
#define av_frame_alloc LW_FFMPEG_CALL(av_frame_alloc)
#define av_frame_free LW_FFMPEG_CALL(av_frame_free)
#define av_frame_unref LW_FFMPEG_CALL(av_frame_unref)
#define av_guess_frame_rate LW_FFMPEG_CALL(av_guess_frame_rate)
#define av_log_set_callback LW_FFMPEG_CALL(av_log_set_callback)
#define av_log_set_level LW_FFMPEG_CALL(av_log_set_level)
#define av_packet_alloc LW_FFMPEG_CALL(av_packet_alloc)
#define av_packet_free LW_FFMPEG_CALL(av_packet_free)
#define av_packet_unref LW_FFMPEG_CALL(av_packet_unref)
#define av_read_frame LW_FFMPEG_CALL(av_read_frame)
#define av_strerror LW_FFMPEG_CALL(av_strerror)
#define avcodec_alloc_context3 LW_FFMPEG_CALL(avcodec_alloc_context3)
#define avcodec_find_decoder LW_FFMPEG_CALL(avcodec_find_decoder)
#define avcodec_flush_buffers LW_FFMPEG_CALL(avcodec_flush_buffers)
#define avcodec_free_context LW_FFMPEG_CALL(avcodec_free_context)
#define avcodec_open2 LW_FFMPEG_CALL(avcodec_open2)
#define avcodec_parameters_to_context LW_FFMPEG_CALL(avcodec_parameters_to_context)
#define avcodec_receive_frame LW_FFMPEG_CALL(avcodec_receive_frame)
#define avcodec_send_packet LW_FFMPEG_CALL(avcodec_send_packet)
#define avformat_close_input LW_FFMPEG_CALL(avformat_close_input)
#define avformat_find_stream_info LW_FFMPEG_CALL(avformat_find_stream_info)
#define avformat_open_input LW_FFMPEG_CALL(avformat_open_input)
#define avformat_seek_file LW_FFMPEG_CALL(avformat_seek_file)
#define swr_alloc_set_opts2 LW_FFMPEG_CALL(swr_alloc_set_opts2)
#define swr_convert LW_FFMPEG_CALL(swr_convert)
#define swr_free LW_FFMPEG_CALL(swr_free)
#define swr_get_out_samples LW_FFMPEG_CALL(swr_get_out_samples)
#define swr_init LW_FFMPEG_CALL(swr_init)
#define sws_freeContext LW_FFMPEG_CALL(sws_freeContext)
#define sws_getCachedContext LW_FFMPEG_CALL(sws_getCachedContext)
#define sws_scale LW_FFMPEG_CALL(sws_scale)

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"

namespace lw {

namespace {

// FFmpeg's own messages go to our log: warnings and errors only.
void RouteLog(void*, int level, const char* format, va_list args) {
    // Smaller levels are more severe. The level set with av_log_set_level is applied only by
    // FFmpeg's default callback, so this one has to filter for itself.
    if (level > AV_LOG_WARNING) return;
    char line[512];
    // A longer message is cut to 511 characters plus the terminator.
    std::vsnprintf(line, sizeof(line), format, args);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty()) return;
    if (level <= AV_LOG_ERROR)
        Log::Error("[FFmpeg] {0}", text);
    else
        Log::Warning("[FFmpeg] {0}", text);
}

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof(buf));
    return buf;
}

// Returns an opened decoder that the caller must free, or null when any step fails; a context that
// was allocated but could not be opened is freed here.
AVCodecContext* OpenCodec(AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

} // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path) {
    // Has to come first: every FFmpeg name below expands to a dereference of Get().
    if (!FfmpegLibrary::Get()) {
        Log::Error("[VideoDecoder::Open] Cannot play {0}: {1}", path, FfmpegLibrary::Error());
        return nullptr;
    }
    // The log callback and level are global to the process, so they are set once and not per
    // decoder.
    static std::once_flag routed;
    std::call_once(routed, [] {
        av_log_set_level(AV_LOG_WARNING);
        av_log_set_callback(RouteLog);
    });
    // The constructor is private, which rules out make_unique. If Init fails, the destructor
    // releases whatever was opened so far, as the free functions accept members that are still
    // null.
    std::unique_ptr<VideoDecoder> d(new VideoDecoder());
    if (!d->Init(path)) return nullptr;
    // Started only after Init, so the worker sees finished stream data. The raw pointer stays
    // valid because the destructor joins the thread before anything is freed.
    d->_thread = std::thread([raw = d.get()] { raw->Run(); });
    return d;
}

bool VideoDecoder::Init(const std::string& path) {
    int r = avformat_open_input(&_format, path.c_str(), nullptr, nullptr);
    if (r < 0) {
        Log::Error("[VideoDecoder::Open] Cannot open {0}: {1}", path, AvError(r));
        return false;
    }
    if ((r = avformat_find_stream_info(_format, nullptr)) < 0) {
        Log::Error("[VideoDecoder::Open] Cannot read the streams of {0}: {1}", path, AvError(r));
        return false;
    }
    _videoStream = av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (_videoStream < 0) {
        Log::Error("[VideoDecoder::Open] {0} has no video stream", path);
        return false;
    }
    AVStream* vs = _format->streams[_videoStream];
    _video = OpenCodec(vs);
    if (!_video || _video->width <= 0 || _video->height <= 0) {
        Log::Error("[VideoDecoder::Open] No decoder for the video of {0}", path);
        return false;
    }
    _width = _video->width;
    _height = _video->height;
    _videoTimeBase = av_q2d(vs->time_base);
    AVRational rate = av_guess_frame_rate(_format, vs, nullptr);
    // An unknown rate leaves the default of 25, so the divisions by _frameRate never meet a zero.
    if (rate.num > 0 && rate.den > 0) _frameRate = av_q2d(rate);
    // Times count from the first picture (a sound track's encoder delay can move the pictures off zero).
    if (vs->start_time != AV_NOPTS_VALUE)
        _startTime = static_cast<double>(vs->start_time) * _videoTimeBase;
    else if (_format->start_time != AV_NOPTS_VALUE)
        _startTime = static_cast<double>(_format->start_time) / AV_TIME_BASE;
    // The container's length is in AV_TIME_BASE units (microseconds), the stream's in its own time
    // base; with neither known, _duration stays 0.
    if (_format->duration != AV_NOPTS_VALUE)
        _duration = static_cast<double>(_format->duration) / AV_TIME_BASE;
    else if (vs->duration != AV_NOPTS_VALUE)
        _duration = static_cast<double>(vs->duration) * _videoTimeBase;

    // Passing the video stream as the related one prefers sound that belongs to the same program.
    _audioStream = av_find_best_stream(_format, AVMEDIA_TYPE_AUDIO, -1, _videoStream, nullptr, 0);
    if (_audioStream >= 0) {
        AVStream* as = _format->streams[_audioStream];
        _audio = OpenCodec(as);
        if (_audio) {
            _audioTimeBase = av_q2d(as->time_base);
            _audioRate = _audio->sample_rate > 0 ? _audio->sample_rate : 48000;
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            // The output rate equals the track's own whenever that is known, so the converter
            // changes only the channel layout and the sample format.
            if (swr_alloc_set_opts2(&_swr, &stereo, AV_SAMPLE_FMT_FLT, _audioRate, &_audio->ch_layout,
                                    _audio->sample_fmt, _audio->sample_rate, 0, nullptr) < 0 ||
                swr_init(_swr) < 0) {
                Log::Warning("[VideoDecoder::Open] The sound track of {0} cannot be converted; playing without it",
                             path);
                swr_free(&_swr);
                // This also sets _audio to null, which is how the rest of the class knows there is
                // no sound; _audioStream keeps its index, so it can't be tested alone.
                avcodec_free_context(&_audio);
            }
        } else {
            Log::Warning("[VideoDecoder::Open] No decoder for the sound track of {0}; playing without it", path);
        }
    }
    // Only the streams played are demuxed.
    for (unsigned i = 0; i < _format->nb_streams; ++i)
        if (static_cast<int>(i) != _videoStream && !(static_cast<int>(i) == _audioStream && _audio))
            _format->streams[i]->discard = AVDISCARD_ALL;
    _frame = av_frame_alloc();
    _packet = av_packet_alloc();
    return _frame && _packet;
}

VideoDecoder::~VideoDecoder() {
    {
        // Setting the flag under the mutex keeps the worker from missing it between testing its
        // condition and going to sleep.
        std::lock_guard lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    // The worker looks at _quit between packets, so this waits for the packet in hand. The thread
    // is not joinable when Init failed.
    if (_thread.joinable()) _thread.join();
    av_packet_free(&_packet);
    av_frame_free(&_frame);
    sws_freeContext(_sws);
    swr_free(&_swr);
    avcodec_free_context(&_video);
    avcodec_free_context(&_audio);
    avformat_close_input(&_format);
}

void VideoDecoder::Seek(double seconds) {
    {
        std::lock_guard lock(_mutex);
        _seekPending = true;
        // Several seeks made before the worker wakes collapse into one, to the last target.
        _seekTarget = std::max(seconds, 0.0);
        // Drop at once what is queued, so the consumer never shows a frame from before the seek.
        for (auto& f : _frames)
            _freeFrames.push_back(std::move(f.rgba));
        _frames.clear();
        for (auto& c : _chunks)
            _freeChunks.push_back(std::move(c.samples));
        _chunks.clear();
        _eof = false;
        // Marks a picture or chunk the worker is converting right now as stale, since it is not in
        // the queues cleared above.
        ++_serial;
        _framesQueued = 0;
    }
    _wake.notify_all();
}

bool VideoDecoder::PeekFrameTime(double& time) {
    std::lock_guard lock(_mutex);
    if (_frames.empty() || _seekPending) return false;
    time = _frames.front().time;
    return true;
}

bool VideoDecoder::PopFrame(VideoFrame& out) {
    {
        std::lock_guard lock(_mutex);
        if (_frames.empty() || _seekPending) return false;
        // The caller's previous buffer goes back to the pool, so steady playback reuses the same
        // few allocations.
        if (!out.rgba.empty()) _freeFrames.push_back(std::move(out.rgba));
        out = std::move(_frames.front());
        _frames.pop_front();
    }
    _wake.notify_all();
    return true;
}

bool VideoDecoder::WaitForFrame(double seconds) {
    std::unique_lock lock(_mutex);
    // At the end with nothing queued this returns false at once instead of using up the time.
    _produced.wait_for(lock, std::chrono::duration<double>(seconds),
                       [&] { return (!_frames.empty() || _eof) && !_seekPending; });
    return !_frames.empty() && !_seekPending;
}

bool VideoDecoder::WaitForAudio(double until, double seconds) {
    std::unique_lock lock(_mutex);
    // Compares the start of the last chunk, not its end: with until at 1.10, a chunk from 1.09 to
    // 1.11 does not count yet.
    auto reached = [&] { return !_chunks.empty() && _chunks.back().time >= until; };
    _produced.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        if (_seekPending) return false;
        return reached() || _eof || _frames.size() >= FRAME_QUEUE;
    });
    return reached() && !_seekPending;
}

void VideoDecoder::PopAudio(double before, std::vector<VideoAudioChunk>& out) {
    std::lock_guard lock(_mutex);
    if (_seekPending) return;
    // Chunks go by their start, so one may run past before. They are appended to out, and the
    // worker is not woken, because queued sound never holds it back.
    while (!_chunks.empty() && _chunks.front().time < before) {
        out.push_back(std::move(_chunks.front()));
        _chunks.pop_front();
    }
}

void VideoDecoder::RecycleAudio(VideoAudioChunk&& chunk) {
    std::lock_guard lock(_mutex);
    _freeChunks.push_back(std::move(chunk.samples));
}

bool VideoDecoder::Finished() {
    std::lock_guard lock(_mutex);
    // Looks at pictures only; sound may still be queued when this is true.
    return _eof && _frames.empty() && !_seekPending;
}

void VideoDecoder::Run() {
    uint64_t serial = 0;
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            // The limit is tested before a packet is read, not per picture. After the end the
            // worker sleeps here until a seek or quit.
            _wake.wait(lock, [&] { return _quit || _seekPending || (!_eof && _frames.size() < FRAME_QUEUE); });
            if (_quit) return;
            if (_seekPending) {
                _seekPending = false;
                _discardBefore = _seekTarget;
                serial = _serial;
                double target = _seekTarget;
                // Seeking can be slow, so the consumer is not blocked meanwhile. A further Seek
                // arriving now sets _seekPending again and is served on the next pass.
                lock.unlock();
                // Stream -1 means the time is in AV_TIME_BASE units, and _startTime turns it back
                // into file time: target 2.0 with a start of 0.5 gives 2500000.
                avformat_seek_file(_format, -1, INT64_MIN, static_cast<int64_t>((target + _startTime) * AV_TIME_BASE),
                                   INT64_MAX, 0);
                // Drops pictures held from before the seek, and lets a decoder that was drained at
                // the end accept packets again.
                avcodec_flush_buffers(_video);
                if (_audio) {
                    avcodec_flush_buffers(_audio);
                    // Drop the converter's carried-over samples from before the seek.
                    swr_init(_swr);
                }
                continue;
            }
            serial = _serial;
        }
        int r = av_read_frame(_format, _packet);
        if (r < 0) {
            // The end (or an unreadable rest): let the decoders give up what they hold, then wait.
            DecodePacket(_video, nullptr, true, serial);
            if (_audio) DecodePacket(_audio, nullptr, false, serial);
            {
                std::lock_guard lock(_mutex);
                // A seek made during the draining has already cleared _eof; setting it now would
                // end the new playback early.
                if (serial == _serial) _eof = true;
            }
            _produced.notify_all();
            continue;
        }
        if (_packet->stream_index == _videoStream)
            DecodePacket(_video, _packet, true, serial);
        else if (_audio && _packet->stream_index == _audioStream)
            DecodePacket(_audio, _packet, false, serial);
        av_packet_unref(_packet);
    }
}

void VideoDecoder::DecodePacket(AVCodecContext* ctx, AVPacket* packet, bool video, uint64_t serial) {
    // A null packet starts draining. A packet the decoder rejects is skipped and playback goes on
    // with the next.
    if (avcodec_send_packet(ctx, packet) < 0) return;
    // One packet may yield no picture or several, so the decoder is emptied before the next packet
    // is sent.
    while (avcodec_receive_frame(ctx, _frame) == 0) {
        if (video)
            HandleVideoFrame(_frame, serial);
        else
            HandleAudioFrame(_frame, serial);
        av_frame_unref(_frame);
    }
}

void VideoDecoder::HandleVideoFrame(AVFrame* frame, uint64_t serial) {
    int64_t pts = frame->best_effort_timestamp;
    double time = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * _videoTimeBase - _startTime;
    // Half a frame of tolerance absorbs rounding: at 25 fps, a seek to 2.0 drops the picture at
    // 1.96 but keeps one at 1.999. _discardBefore is used by the worker alone, hence no lock.
    if (time < _discardBefore - 0.5 / _frameRate) return;
    std::vector<uint8_t> rgba;
    {
        std::lock_guard lock(_mutex);
        if (serial != _serial) return;
        if (!_freeFrames.empty()) {
            rgba = std::move(_freeFrames.back());
            _freeFrames.pop_back();
        }
    }
    rgba.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    // The context is rebuilt only when the source size or format changes. The output size is fixed
    // by Init, so a stream that changes resolution still gives pictures of _width x _height.
    _sws = sws_getCachedContext(_sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), _width,
                                _height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!_sws) return;
    uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int stride[4] = {_width * 4, 0, 0, 0};
    sws_scale(_sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
    {
        std::lock_guard lock(_mutex);
        // The conversion ran without the lock, so a seek may have come in between.
        if (serial != _serial) {
            _freeFrames.push_back(std::move(rgba));
            return;
        }
        // The index is the time in frames, rounded: 1.04 seconds at 25 fps is picture 26.
        _frames.push_back({time, std::llround(time * _frameRate), std::move(rgba)});
        ++_framesQueued;
    }
    _produced.notify_all();
}

void VideoDecoder::HandleAudioFrame(AVFrame* frame, uint64_t serial) {
    int64_t pts = frame->best_effort_timestamp;
    double time = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * _audioTimeBase - _startTime;
    double length = static_cast<double>(frame->nb_samples) / (frame->sample_rate > 0 ? frame->sample_rate : _audioRate);
    // A chunk that overlaps the seek target is kept whole: 1024 samples at 48000 Hz starting at
    // 1.99 end at about 2.011, past a target of 2.0.
    if (time + length < _discardBefore) return;
    std::vector<float> samples;
    {
        std::lock_guard lock(_mutex);
        if (serial != _serial) return;
        if (!_freeChunks.empty()) {
            samples = std::move(_freeChunks.back());
            _freeChunks.pop_back();
        }
    }
    // An upper bound that includes samples the converter still holds; the buffer is cut to the
    // real count after converting.
    int capacity = swr_get_out_samples(_swr, frame->nb_samples);
    if (capacity <= 0) return;
    samples.resize(static_cast<size_t>(capacity) * AUDIO_CHANNELS);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data())};
    int got = swr_convert(_swr, out, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (got <= 0) return;
    samples.resize(static_cast<size_t>(got) * AUDIO_CHANNELS);
    std::lock_guard lock(_mutex);
    if (serial != _serial) return;
    // A file with sound far ahead of its pictures must not grow without bound: the oldest sound goes first.
    if (_chunks.size() > 512) {
        _freeChunks.push_back(std::move(_chunks.front().samples));
        _chunks.pop_front();
    }
    _chunks.push_back({time, got, std::move(samples)});
    _produced.notify_all();
}

} // namespace lw
