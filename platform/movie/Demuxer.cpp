// Demuxing and decoding through FFmpeg over a file of our own opening: libavformat reads through our
// callbacks and may open nothing itself but plain files, so a movie can never reach the network.
#include "platform/movie/Demuxer.h"

#include "platform/movie/Ffmpeg.h"
#include "platform/movie/StreamRules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace Platform::Movie {

namespace {

constexpr int kIoBufferSize = 64 * 1024;
// Both kinds of file say what they are in their first bytes, and what their streams are in their header and
// first packets: probing further only costs time on files that are something else.
constexpr const char* kFormatProbeBytes = "32768";
constexpr const char* kProbeBytes = "1048576";
constexpr const char* kAnalyzeMicroseconds = "2000000";
constexpr const char* kMaxStreams = "16";

int ReadFile(void* opaque, uint8_t* buffer, int size) {
    const int fd = *static_cast<int*>(opaque);
    const ssize_t got = ::read(fd, buffer, static_cast<size_t>(size));
    if (got < 0) {
        return AVERROR(EIO);
    }
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

int64_t SeekFile(void* opaque, int64_t offset, int whence) {
    const int fd = *static_cast<int*>(opaque);
    if ((whence & AVSEEK_SIZE) != 0) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
    }
    return ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
}

// The decoder of a stream whose codec was accepted, bounded to pictures and sound frames of sane sizes.
AVCodecContext* OpenDecoder(const FfmpegFunctions& ff, AVStream* stream) {
    const AVCodec* codec = ff.avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) {
        return nullptr;
    }
    AVCodecContext* context = ff.avcodec_alloc_context3(codec);
    if (context == nullptr || ff.avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        ff.avcodec_free_context(&context);
        return nullptr;
    }
    context->thread_count = 1;
    context->pkt_timebase = stream->time_base;
    context->max_pixels = int64_t{kMaxPictureSide} * kMaxPictureSide;
    context->max_samples = kMaxSampleRate; // a second of sound at the highest rate
    AVDictionary* options = nullptr;
    ff.av_dict_set(&options, "codec_whitelist", kAcceptedDecoders, 0);
    if (ff.avcodec_open2(context, codec, &options) < 0) {
        ff.avcodec_free_context(&context);
    }
    ff.av_dict_free(&options);
    return context;
}

// One line on standard error for each file refused, naming it: a movie that does not play is otherwise
// silent.
void Refuse(const std::string& hostPath, const std::string& why) {
    std::fprintf(stderr, "movie: %s is refused: %s\n", hostPath.c_str(), why.c_str());
}

} // namespace

struct CDemuxer::Impl {
    explicit Impl(const FfmpegFunctions& functions) : ff(functions) {}

    const FfmpegFunctions& ff;
    int fd = -1;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    // What the resampler was made for; decoded sound of other numbers is dropped.
    int resamplerRate = 0;
    int resamplerFormat = -1;
    int resamplerChannels = 0;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    double start = 0.0; // the file's first time stamp, subtracted from every one
    double nextPicture = 0.0;

    ~Impl() {
        ff.av_frame_free(&frame);
        ff.av_packet_free(&packet);
        ff.swr_free(&resampler);
        ff.sws_freeContext(scaler);
        ff.avcodec_free_context(&video);
        ff.avcodec_free_context(&audio);
        ff.avformat_close_input(&format);
        if (io != nullptr) {
            ff.av_freep(&io->buffer);
            ff.avio_context_free(&io);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }

    double Seconds(int64_t stamp, AVRational base) const {
        return stamp == AV_NOPTS_VALUE ? -1.0 : static_cast<double>(stamp) * av_q2d(base) - start;
    }

    std::string OpenFormat();
    std::string OpenVideo(int* width, int* height, double* frameDuration);
    std::string OpenAudio();
    bool MakeResampler(AVFrame& sound);
};

// Why the file is not a movie of the accepted kinds, or an empty text once it is open with its streams read.
std::string CDemuxer::Impl::OpenFormat() {
    auto* buffer = static_cast<uint8_t*>(ff.av_malloc(kIoBufferSize));
    io = buffer != nullptr ? ff.avio_alloc_context(buffer, kIoBufferSize, 0, &fd, ReadFile, nullptr, SeekFile)
                           : nullptr;
    if (io == nullptr) {
        ff.av_free(buffer);
        return "out of memory";
    }
    format = ff.avformat_alloc_context();
    if (format == nullptr) {
        return "out of memory";
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    ff.av_dict_set(&options, "protocol_whitelist", "file", 0);
    ff.av_dict_set(&options, "format_whitelist", kAcceptedFormats, 0);
    ff.av_dict_set(&options, "codec_whitelist", kAcceptedDecoders, 0);
    ff.av_dict_set(&options, "formatprobesize", kFormatProbeBytes, 0);
    ff.av_dict_set(&options, "probesize", kProbeBytes, 0);
    ff.av_dict_set(&options, "analyzeduration", kAnalyzeMicroseconds, 0);
    ff.av_dict_set(&options, "max_streams", kMaxStreams, 0);
    const int opened = ff.avformat_open_input(&format, nullptr, nullptr, &options);
    ff.av_dict_free(&options);
    if (opened < 0) {
        return "not an ASF or Matroska file"; // the context is freed by the failed open
    }
    if (ff.avformat_find_stream_info(format, nullptr) < 0) {
        return "its streams cannot be read";
    }
    return {};
}

// The best picture stream, when the file has one: refused when it is not one the game's movies have.
std::string CDemuxer::Impl::OpenVideo(int* width, int* height, double* frameDuration) {
    videoIndex = ff.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) {
        videoIndex = -1;
        return {};
    }
    AVStream* stream = format->streams[videoIndex];
    std::string why = CheckVideoStream(ff, *stream->codecpar, stream->avg_frame_rate);
    if (!why.empty()) {
        return why;
    }
    video = OpenDecoder(ff, stream);
    if (video == nullptr) {
        return "the picture decoder does not open";
    }
    *width = stream->codecpar->width;
    *height = stream->codecpar->height;
    // The measured rate, else the guess from the time stamps when it is a sane one.
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 && CheckVideoStream(ff, *stream->codecpar, stream->r_frame_rate).empty()) {
        rate = stream->r_frame_rate;
    }
    if (rate.num > 0 && rate.den > 0) {
        *frameDuration = av_q2d(av_inv_q(rate));
    }
    return {};
}

// The best sound stream, when the file has one, refused as OpenVideo refuses pictures.
std::string CDemuxer::Impl::OpenAudio() {
    audioIndex = ff.av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audioIndex < 0) {
        audioIndex = -1;
        return {};
    }
    AVStream* stream = format->streams[audioIndex];
    std::string why = CheckAudioStream(ff, *stream->codecpar);
    if (!why.empty()) {
        return why;
    }
    audio = OpenDecoder(ff, stream);
    if (audio == nullptr) {
        return "the sound decoder does not open";
    }
    return CheckSound(audio->sample_rate, audio->ch_layout.nb_channels);
}

// The resampler for sound such as this frame's; false (with none) when its numbers are out of range or the
// resampler cannot be made.
bool CDemuxer::Impl::MakeResampler(AVFrame& sound) {
    ff.swr_free(&resampler);
    if (!CheckSound(sound.sample_rate, sound.ch_layout.nb_channels).empty()) {
        return false;
    }
    AVChannelLayout stereo;
    ff.av_channel_layout_default(&stereo, kSoundChannels);
    if (ff.swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, kSoundRate, &sound.ch_layout,
                               static_cast<AVSampleFormat>(sound.format), sound.sample_rate, 0,
                               nullptr) < 0 ||
        ff.swr_init(resampler) < 0) {
        ff.swr_free(&resampler);
        return false;
    }
    resamplerRate = sound.sample_rate;
    resamplerFormat = sound.format;
    resamplerChannels = sound.ch_layout.nb_channels;
    return true;
}

CDemuxer::CDemuxer(const FfmpegFunctions& ff) : m_Impl(std::make_unique<Impl>(ff)) {}
CDemuxer::~CDemuxer() = default;

std::unique_ptr<CDemuxer> CDemuxer::Open(const std::string& hostPath, HResult* result) {
    *result = Result::FileNotFound;
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return nullptr;
    }
    *result = Result::UnknownFileType;
    const FfmpegFunctions* functions = GetFfmpeg();
    if (functions == nullptr) {
        ::close(fd);
        return nullptr;
    }
    const FfmpegFunctions& ff = *functions;
    // Refused files are named once by Refuse; the decoders' own complaints would only flood the output.
    static std::once_flag quiet;
    std::call_once(quiet, [&ff] { ff.av_log_set_level(AV_LOG_QUIET); });
    std::unique_ptr<CDemuxer> demuxer(new CDemuxer(ff));
    Impl& d = *demuxer->m_Impl;
    d.fd = fd;
    std::string why = d.OpenFormat();
    if (why.empty()) {
        why = d.OpenVideo(&demuxer->m_Width, &demuxer->m_Height, &demuxer->m_FrameDuration);
    }
    if (why.empty()) {
        why = d.OpenAudio();
    }
    if (why.empty() && d.video == nullptr && d.audio == nullptr) {
        why = "it holds no pictures and no sound";
    }
    if (!why.empty()) {
        Refuse(hostPath, why);
        return nullptr;
    }
    if (d.format->start_time != AV_NOPTS_VALUE) {
        d.start = static_cast<double>(d.format->start_time) / AV_TIME_BASE;
    }
    if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0) {
        demuxer->m_Duration = static_cast<double>(d.format->duration) / AV_TIME_BASE;
    }
    d.packet = ff.av_packet_alloc();
    d.frame = ff.av_frame_alloc();
    if (d.packet == nullptr || d.frame == nullptr) {
        *result = Result::OutOfMemory;
        return nullptr;
    }
    *result = Result::Ok;
    return demuxer;
}

bool CDemuxer::HasVideo() const {
    return m_Impl->video != nullptr;
}
bool CDemuxer::HasAudio() const {
    return m_Impl->audio != nullptr;
}

void CDemuxer::Enable(bool video, bool audio) {
    m_Video = video && HasVideo();
    m_Audio = audio && HasAudio();
}

void CDemuxer::_TakePictures(std::deque<DecodedPicture>* pictures, double skipUntil) {
    Impl& d = *m_Impl;
    const FfmpegFunctions& ff = d.ff;
    while (ff.avcodec_receive_frame(d.video, d.frame) >= 0) {
        double time = d.Seconds(d.frame->best_effort_timestamp, d.format->streams[d.videoIndex]->time_base);
        if (time < 0.0) {
            time = d.nextPicture;
        }
        d.nextPicture = time + m_FrameDuration;
        const auto format = static_cast<AVPixelFormat>(d.frame->format);
        d.scaler = ff.sws_getCachedContext(d.scaler, d.frame->width, d.frame->height, format, m_Width,
                                           m_Height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
        if (d.scaler == nullptr || time + m_FrameDuration <= skipUntil || !m_Video) {
            ff.av_frame_unref(d.frame);
            continue;
        }
        DecodedPicture picture;
        picture.time = time;
        picture.end = time + m_FrameDuration;
        const int pitch = GetPitch();
        picture.rows.assign(static_cast<size_t>(pitch) * m_Height, 0);
        // Bottom-up: the picture's top row is the buffer's last.
        uint8_t* target[1] = {picture.rows.data() + static_cast<size_t>(pitch) * (m_Height - 1)};
        const int stride[1] = {-pitch};
        ff.sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, target, stride);
        ff.av_frame_unref(d.frame);
        pictures->push_back(std::move(picture));
    }
}

void CDemuxer::_TakeSound(std::vector<int16_t>* sound, double skipUntil) {
    Impl& d = *m_Impl;
    const FfmpegFunctions& ff = d.ff;
    while (ff.avcodec_receive_frame(d.audio, d.frame) >= 0) {
        if (!m_Audio) {
            ff.av_frame_unref(d.frame);
            continue;
        }
        // The resampler reads as many planes as it was made for: sound that changes its numbers on the way
        // is dropped rather than read past its end.
        const bool made = d.resampler != nullptr ? d.frame->sample_rate == d.resamplerRate &&
                                                       d.frame->format == d.resamplerFormat &&
                                                       d.frame->ch_layout.nb_channels == d.resamplerChannels
                                                 : d.MakeResampler(*d.frame);
        if (!made) {
            ff.av_frame_unref(d.frame);
            continue;
        }
        const double time =
            d.Seconds(d.frame->best_effort_timestamp, d.format->streams[d.audioIndex]->time_base);
        const int room = ff.swr_get_out_samples(d.resampler, d.frame->nb_samples);
        if (room <= 0) {
            ff.av_frame_unref(d.frame);
            continue;
        }
        const size_t at = sound->size();
        sound->resize(at + static_cast<size_t>(room) * kSoundChannels);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(sound->data() + at)};
        const int got = ff.swr_convert(
            d.resampler, out, room, const_cast<const uint8_t**>(d.frame->extended_data), d.frame->nb_samples);
        ff.av_frame_unref(d.frame);
        sound->resize(at + static_cast<size_t>(std::max(got, 0)) * kSoundChannels);
        if (time >= 0.0 && time < skipUntil) {
            const size_t drop =
                std::min(static_cast<size_t>(std::lround((skipUntil - time) * kSoundRate)) * kSoundChannels,
                         sound->size() - at);
            sound->erase(sound->begin() + static_cast<std::ptrdiff_t>(at),
                         sound->begin() + static_cast<std::ptrdiff_t>(at + drop));
        }
    }
}

bool CDemuxer::Step(std::deque<DecodedPicture>* pictures, std::vector<int16_t>* sound, double skipUntil) {
    Impl& d = *m_Impl;
    const FfmpegFunctions& ff = d.ff;
    if (m_Drained) {
        return false;
    }
    const int read = ff.av_read_frame(d.format, d.packet);
    if (read < 0) {
        // The end, or a file that breaks off: what the decoders still hold comes out, then nothing more.
        if (d.video != nullptr && ff.avcodec_send_packet(d.video, nullptr) >= 0) {
            _TakePictures(pictures, skipUntil);
        }
        if (d.audio != nullptr && ff.avcodec_send_packet(d.audio, nullptr) >= 0) {
            _TakeSound(sound, skipUntil);
        }
        m_Drained = true;
        return false;
    }
    if (d.packet->stream_index == d.videoIndex && d.video != nullptr) {
        if (ff.avcodec_send_packet(d.video, d.packet) >= 0) {
            _TakePictures(pictures, skipUntil);
        }
    } else if (d.packet->stream_index == d.audioIndex && d.audio != nullptr) {
        if (ff.avcodec_send_packet(d.audio, d.packet) >= 0) {
            _TakeSound(sound, skipUntil);
        }
    }
    ff.av_packet_unref(d.packet);
    return true;
}

void CDemuxer::Seek(double seconds) {
    Impl& d = *m_Impl;
    const FfmpegFunctions& ff = d.ff;
    // A position beyond what a time stamp holds (a file that does not tell its length lets any through) fails
    // as a seek past the end does, back to the start.
    const double stamp = (seconds + d.start) * AV_TIME_BASE;
    if (!(std::fabs(stamp) < 0x1p62) ||
        ff.av_seek_frame(d.format, -1, static_cast<int64_t>(stamp), AVSEEK_FLAG_BACKWARD) < 0) {
        ff.av_seek_frame(d.format, -1, INT64_MIN, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    }
    if (d.video != nullptr) {
        ff.avcodec_flush_buffers(d.video);
    }
    if (d.audio != nullptr) {
        ff.avcodec_flush_buffers(d.audio);
    }
    if (d.resampler != nullptr) {
        ff.swr_free(&d.resampler);
    }
    d.nextPicture = seconds;
    m_Drained = false;
}

} // namespace Platform::Movie
