// The test movie: numbered coloured frames and a tone, encoded through libavcodec and written through
// libavformat.
#include "tools/testmovie/TestMovie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <iostream>
#include <numbers>
#include <vector>

namespace Tools::TestMovie {

namespace {

constexpr int kSampleRate = 44100;

struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Output() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(scaler);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format != nullptr) {
            if (format->pb != nullptr) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

bool Fail(const char* what) {
    std::cerr << "testmovie: " << what << "\n";
    return false;
}

// Sends a frame (null flushes) and writes every packet that comes of it.
bool Encode(Output& out, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) {
        return false;
    }
    for (;;) {
        const int result = avcodec_receive_packet(codec, out.packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return true;
        }
        if (result < 0) {
            return false;
        }
        av_packet_rescale_ts(out.packet, codec->time_base, stream->time_base);
        out.packet->stream_index = stream->index;
        if (av_interleaved_write_frame(out.format, out.packet) < 0) {
            return false;
        }
    }
}

AVPixelFormat LosslessFormat(const AVCodec* codec) {
    for (const AVPixelFormat* f = codec->pix_fmts; f != nullptr && *f != AV_PIX_FMT_NONE; ++f) {
        if (*f == AV_PIX_FMT_BGR0 || *f == AV_PIX_FMT_GBRP) {
            return *f;
        }
    }
    return AV_PIX_FMT_NONE;
}

bool OpenVideo(Output& out, const MovieSpec& spec) {
    const AVCodec* codec =
        avcodec_find_encoder(spec.codec == Codec::Wmv ? AV_CODEC_ID_WMV2 : AV_CODEC_ID_FFV1);
    if (codec == nullptr) {
        return Fail("no video encoder");
    }
    out.video = avcodec_alloc_context3(codec);
    out.video->width = spec.width;
    out.video->height = spec.height;
    out.video->time_base = AVRational{1, spec.framesPerSecond};
    out.video->framerate = AVRational{spec.framesPerSecond, 1};
    out.video->gop_size = spec.framesPerSecond;
    if (spec.codec == Codec::Wmv) {
        out.video->pix_fmt = AV_PIX_FMT_YUV420P;
        // A fine fixed quantiser: the colours must survive for the readers of the picture.
        out.video->flags |= AV_CODEC_FLAG_QSCALE;
        out.video->global_quality = FF_QP2LAMBDA * 2;
    } else {
        out.video->pix_fmt = LosslessFormat(codec);
        if (out.video->pix_fmt == AV_PIX_FMT_NONE) {
            return Fail("the lossless encoder takes no RGB");
        }
    }
    if ((out.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(out.video, codec, nullptr) < 0) {
        return Fail("cannot open the video encoder");
    }
    out.videoStream = avformat_new_stream(out.format, nullptr);
    out.videoStream->time_base = out.video->time_base;
    avcodec_parameters_from_context(out.videoStream->codecpar, out.video);
    out.scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height,
                                out.video->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    return out.scaler != nullptr || Fail("no colour converter");
}

bool OpenAudio(Output& out, const MovieSpec& spec) {
    const AVCodec* codec =
        avcodec_find_encoder(spec.codec == Codec::Wmv ? AV_CODEC_ID_WMAV2 : AV_CODEC_ID_PCM_S16LE);
    if (codec == nullptr) {
        return Fail("no sound encoder");
    }
    out.audio = avcodec_alloc_context3(codec);
    out.audio->sample_rate = kSampleRate;
    out.audio->sample_fmt = spec.codec == Codec::Wmv ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&out.audio->ch_layout, 2);
    out.audio->bit_rate = 128000;
    out.audio->time_base = AVRational{1, kSampleRate};
    if ((out.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        out.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(out.audio, codec, nullptr) < 0) {
        return Fail("cannot open the sound encoder");
    }
    out.audioStream = avformat_new_stream(out.format, nullptr);
    out.audioStream->time_base = out.audio->time_base;
    avcodec_parameters_from_context(out.audioStream->codecpar, out.audio);
    return true;
}

bool WriteVideoFrame(Output& out, const MovieSpec& spec, int n) {
    std::vector<uint8_t> rgb(static_cast<size_t>(spec.width) * spec.height * 3);
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            const uint32_t c = PixelOf(spec, n, x, y);
            uint8_t* p = &rgb[(static_cast<size_t>(y) * spec.width + x) * 3];
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
        }
    }
    av_frame_unref(out.frame);
    out.frame->format = out.video->pix_fmt;
    out.frame->width = spec.width;
    out.frame->height = spec.height;
    if (av_frame_get_buffer(out.frame, 0) < 0) {
        return false;
    }
    const uint8_t* source[1] = {rgb.data()};
    const int stride[1] = {spec.width * 3};
    sws_scale(out.scaler, source, stride, 0, spec.height, out.frame->data, out.frame->linesize);
    out.frame->pts = n;
    return Encode(out, out.video, out.videoStream, out.frame);
}

bool WriteAudioFrame(Output& out, int64_t first) {
    const int count = out.audio->frame_size > 0 ? out.audio->frame_size : 1024;
    av_frame_unref(out.frame);
    out.frame->format = out.audio->sample_fmt;
    out.frame->nb_samples = count;
    out.frame->sample_rate = kSampleRate;
    av_channel_layout_copy(&out.frame->ch_layout, &out.audio->ch_layout);
    if (av_frame_get_buffer(out.frame, 0) < 0) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const double v = kToneAmplitude * std::sin(2.0 * std::numbers::pi * kToneHz *
                                                   static_cast<double>(first + i) / kSampleRate);
        if (out.audio->sample_fmt == AV_SAMPLE_FMT_FLTP) {
            reinterpret_cast<float*>(out.frame->data[0])[i] = static_cast<float>(v);
            reinterpret_cast<float*>(out.frame->data[1])[i] = static_cast<float>(v);
        } else {
            auto* s = reinterpret_cast<int16_t*>(out.frame->data[0]);
            s[i * 2] = s[i * 2 + 1] = static_cast<int16_t>(std::lround(v * 32767.0));
        }
    }
    out.frame->pts = first;
    return Encode(out, out.audio, out.audioStream, out.frame);
}

} // namespace

uint32_t FrameColor(int frame) {
    static constexpr uint32_t kPalette[kPaletteSize] = {0xE02020, 0x20C020, 0x2040E0, 0xE0E020,
                                                        0xE020E0, 0x20E0E0, 0xF08020, 0x808080};
    return kPalette[((frame % kPaletteSize) + kPaletteSize) % kPaletteSize];
}

uint32_t PixelOf(const MovieSpec& spec, int frame, int x, int y) {
    if (y >= spec.height - spec.height / 8) {
        return 0x000000;
    }
    if (x < spec.width / 8) {
        return 0xFFFFFF;
    }
    return FrameColor(frame);
}

MovieSpec GameMovieSpec() {
    MovieSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.framesPerSecond = 10;
    spec.frames = 40;
    return spec;
}

bool WriteMovie(const std::string& path, const MovieSpec& spec) {
    Output out;
    if (avformat_alloc_output_context2(&out.format, nullptr, spec.codec == Codec::Wmv ? "asf" : "matroska",
                                       path.c_str()) < 0) {
        return Fail("no container");
    }
    if ((spec.picture && !OpenVideo(out, spec)) || (spec.sound && !OpenAudio(out, spec))) {
        return false;
    }
    if (avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        return Fail("cannot create the file");
    }
    if (avformat_write_header(out.format, nullptr) < 0) {
        return Fail("cannot write the header");
    }
    out.frame = av_frame_alloc();
    out.packet = av_packet_alloc();
    int64_t samples = 0;
    for (int n = 0; n < spec.frames; ++n) {
        if (spec.picture && !WriteVideoFrame(out, spec, n)) {
            return Fail("cannot encode a picture");
        }
        const int64_t until = static_cast<int64_t>(n + 1) * kSampleRate / spec.framesPerSecond;
        while (spec.sound && samples < until) {
            if (!WriteAudioFrame(out, samples)) {
                return Fail("cannot encode the sound");
            }
            samples += out.audio->frame_size > 0 ? out.audio->frame_size : 1024;
        }
    }
    if ((spec.picture && !Encode(out, out.video, out.videoStream, nullptr)) ||
        (spec.sound && !Encode(out, out.audio, out.audioStream, nullptr))) {
        return Fail("cannot finish the streams");
    }
    if (av_write_trailer(out.format) < 0) {
        return Fail("cannot finish the file");
    }
    return true;
}

} // namespace Tools::TestMovie
