// The FFmpeg functions the demuxer calls, found at run time. FFmpeg's libraries pull in well over a hundred
// others; loaded with the first movie instead of with the program, they no longer delay every start.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Platform::Movie {

// X(library, function) for every function, the library named as in Ffmpeg.cpp's table of libraries.
#define CORVEL_FFMPEG_FUNCTIONS(X)                                                                           \
    X(avutil, av_log_set_level)                                                                              \
    X(avutil, av_malloc)                                                                                     \
    X(avutil, av_free)                                                                                       \
    X(avutil, av_freep)                                                                                      \
    X(avutil, av_dict_set)                                                                                   \
    X(avutil, av_dict_free)                                                                                  \
    X(avutil, av_frame_alloc)                                                                                \
    X(avutil, av_frame_free)                                                                                 \
    X(avutil, av_frame_unref)                                                                                \
    X(avutil, av_channel_layout_default)                                                                     \
    X(avcodec, avcodec_find_decoder)                                                                         \
    X(avcodec, avcodec_get_name)                                                                             \
    X(avcodec, avcodec_alloc_context3)                                                                       \
    X(avcodec, avcodec_parameters_to_context)                                                                \
    X(avcodec, avcodec_free_context)                                                                         \
    X(avcodec, avcodec_open2)                                                                                \
    X(avcodec, avcodec_send_packet)                                                                          \
    X(avcodec, avcodec_receive_frame)                                                                        \
    X(avcodec, avcodec_flush_buffers)                                                                        \
    X(avcodec, av_packet_alloc)                                                                              \
    X(avcodec, av_packet_free)                                                                               \
    X(avcodec, av_packet_unref)                                                                              \
    X(avformat, avio_alloc_context)                                                                          \
    X(avformat, avio_context_free)                                                                           \
    X(avformat, avformat_alloc_context)                                                                      \
    X(avformat, avformat_open_input)                                                                         \
    X(avformat, avformat_find_stream_info)                                                                   \
    X(avformat, avformat_close_input)                                                                        \
    X(avformat, av_find_best_stream)                                                                         \
    X(avformat, av_read_frame)                                                                               \
    X(avformat, av_seek_frame)                                                                               \
    X(swscale, sws_getCachedContext)                                                                         \
    X(swscale, sws_scale)                                                                                    \
    X(swscale, sws_freeContext)                                                                              \
    X(swresample, swr_alloc_set_opts2)                                                                       \
    X(swresample, swr_init)                                                                                  \
    X(swresample, swr_free)                                                                                  \
    X(swresample, swr_get_out_samples)                                                                       \
    X(swresample, swr_convert)

// Holds one typed pointer for each FFmpeg function in the list above, so the rest of the movie
// code can call FFmpeg without linking to it. GetFfmpeg hands out a single shared table, and only
// when every pointer in it has been found, so a caller tests the table once and need not test
// single members. The list drives both this struct and the lookup in Ffmpeg.cpp, which keeps the
// two from drifting apart. The table is read-only for callers and stays valid until static objects
// go away at exit.
struct FfmpegFunctions {
// The member has the same name as the function, so the leading :: is needed to reach the global
// declaration from FFmpeg's headers. For av_free this gives decltype(&::av_free) av_free =
// nullptr, a pointer of type void (*)(void*), and a call through the table is type-checked like a
// direct one. The address stands inside decltype, which is not evaluated, so it creates no
// link-time need for the library. The library argument is unused here; only the lookup in
// Ffmpeg.cpp needs it.
#define CORVEL_FFMPEG_MEMBER(library, function) decltype(&::function) function = nullptr;
    // To call another FFmpeg function, add one line to the list: that creates the member here and
    // the lookup in Load. The entry must name a real exported function, since a macro or a static
    // inline function has no symbol for dlsym to find, and one name that is not found makes the
    // whole load fail. It must also stand under the library that exports it, because the lookup is
    // made on that library's handle.
    CORVEL_FFMPEG_FUNCTIONS(CORVEL_FFMPEG_MEMBER)
#undef CORVEL_FFMPEG_MEMBER
};

// Loads the libraries the first time (the major versions the program was built against); null, with one
// message on standard error, when a library or a function is missing.
const FfmpegFunctions* GetFfmpeg();

} // namespace Platform::Movie
