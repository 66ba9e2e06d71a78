// Which movies the reader takes: the containers and codecs the game's movies are made in, and the ranges in
// which a stream's numbers are sane. Anything else is refused before a decoder or the resampler sees it.
#pragma once

#include "platform/movie/Ffmpeg.h"

#include <string>

namespace Platform::Movie {

// ASF (".wmv": Windows Media Video and Audio) and Matroska (FFV1 pictures and 16-bit PCM sound, the lossless
// movies of our own tests), as libavformat's demuxer and libavcodec's decoder lists.
extern const char kAcceptedFormats[];
extern const char kAcceptedDecoders[];

constexpr int kMaxPictureSide = 2048; // the largest texture the engine makes
constexpr double kMinFrameRate = 1.0;
constexpr double kMaxFrameRate = 240.0;
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;
constexpr int kMaxChannels = 8;

// Why the stream is not played, or an empty text when it may be. The frame rate is the stream's own; an
// unknown one (0 frames over any time) is let through.
std::string CheckVideoStream(const FfmpegFunctions& ff, const AVCodecParameters& parameters,
                             AVRational frameRate);
std::string CheckAudioStream(const FfmpegFunctions& ff, const AVCodecParameters& parameters);
// The same for decoded sound, whose numbers a damaged stream may change on the way.
std::string CheckSound(int sampleRate, int channels);

} // namespace Platform::Movie
