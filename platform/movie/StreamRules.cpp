// Which movies the reader takes.
#include "platform/movie/StreamRules.h"

#include <algorithm>

namespace Platform::Movie {

const char kAcceptedFormats[] = "asf,matroska";
const char kAcceptedDecoders[] = "wmv1,wmv2,wmv3,vc1,wmav1,wmav2,wmapro,ffv1,pcm_s16le";

namespace {

constexpr AVCodecID kVideoCodecs[] = {AV_CODEC_ID_WMV1, AV_CODEC_ID_WMV2, AV_CODEC_ID_WMV3, AV_CODEC_ID_VC1,
                                      AV_CODEC_ID_FFV1};
constexpr AVCodecID kAudioCodecs[] = {AV_CODEC_ID_WMAV1, AV_CODEC_ID_WMAV2, AV_CODEC_ID_WMAPRO,
                                      AV_CODEC_ID_PCM_S16LE};

template <size_t N>
std::string CheckCodec(const FfmpegFunctions& ff, const AVCodecID (&accepted)[N], AVCodecID codec,
                       const char* kind) {
    if (std::find(std::begin(accepted), std::end(accepted), codec) != std::end(accepted)) {
        return {};
    }
    return std::string(kind) + " codec " + ff.avcodec_get_name(codec) + " is not one of the game's";
}

} // namespace

std::string CheckVideoStream(const FfmpegFunctions& ff, const AVCodecParameters& parameters,
                             AVRational frameRate) {
    std::string why = CheckCodec(ff, kVideoCodecs, parameters.codec_id, "picture");
    if (!why.empty()) {
        return why;
    }
    if (parameters.width <= 0 || parameters.height <= 0 || parameters.width > kMaxPictureSide ||
        parameters.height > kMaxPictureSide) {
        return "picture size " + std::to_string(parameters.width) + "x" + std::to_string(parameters.height) +
               " is out of range";
    }
    if (frameRate.num != 0) {
        const double rate = frameRate.den != 0 ? av_q2d(frameRate) : 0.0;
        if (!(rate >= kMinFrameRate && rate <= kMaxFrameRate)) {
            return "frame rate " + std::to_string(frameRate.num) + "/" + std::to_string(frameRate.den) +
                   " is out of range";
        }
    }
    return {};
}

std::string CheckAudioStream(const FfmpegFunctions& ff, const AVCodecParameters& parameters) {
    const std::string why = CheckCodec(ff, kAudioCodecs, parameters.codec_id, "sound");
    return why.empty() ? CheckSound(parameters.sample_rate, parameters.ch_layout.nb_channels) : why;
}

std::string CheckSound(int sampleRate, int channels) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        return "sample rate " + std::to_string(sampleRate) + " is out of range";
    }
    if (channels < 1 || channels > kMaxChannels) {
        return "channel count " + std::to_string(channels) + " is out of range";
    }
    return {};
}

} // namespace Platform::Movie
