#pragma once
// FfmpegLibrary: FFmpeg's libraries opened on first use (the first video), not at start-up. Linking them
// would load well over a hundred shared libraries (every codec FFmpeg was built with) before main; the game
// only needs them when a cutscene plays. The functions the decoder calls are looked up by name once.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace lw {

struct FfmpegLibrary {
#define LW_FFMPEG_FUNCTIONS(X)                                                                                     \
    X(av_find_best_stream) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_guess_frame_rate)              \
    X(av_log_set_callback) X(av_log_set_level) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref)              \
    X(av_read_frame) X(av_strerror) X(avcodec_alloc_context3) X(avcodec_find_decoder) X(avcodec_flush_buffers)      \
    X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_to_context) X(avcodec_receive_frame)              \
    X(avcodec_send_packet) X(avformat_close_input) X(avformat_find_stream_info) X(avformat_open_input)              \
    X(avformat_seek_file) X(swr_alloc_set_opts2) X(swr_convert) X(swr_free) X(swr_get_out_samples) X(swr_init)     \
    X(sws_freeContext) X(sws_getCachedContext) X(sws_scale)
#define LW_FFMPEG_MEMBER(name) decltype(&::name) name = nullptr;
    LW_FFMPEG_FUNCTIONS(LW_FFMPEG_MEMBER)
#undef LW_FFMPEG_MEMBER

    /// The libraries, opened on the first call; null (with the reason in error) when they cannot be opened.
    static const FfmpegLibrary* Get();
    static const std::string& Error();
};

} // namespace lw
