// Sound files made by tests: RIFF WAVE files written byte by byte, Ogg Vorbis encoded with libvorbisenc,
// and PCM tones to put in them.
#pragma once

#include "platform/audio/AudioTypes.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace CorvelTest {

// The PCM format record of a layout.
inline Platform::Audio::WaveFormat Pcm(uint16_t channels, uint16_t bits, uint32_t rate) {
    Platform::Audio::WaveFormat format;
    format.wFormatTag = Platform::Audio::kFormatPcm;
    format.nChannels = channels;
    format.wBitsPerSample = bits;
    format.nSamplesPerSec = rate;
    format.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

inline std::string Le16(uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
inline std::string Le32(uint32_t value) {
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

// The 16 bytes of a PCM format chunk's body.
inline std::string FormatBody(uint16_t channels, uint16_t bits, uint32_t rate) {
    const uint32_t block = channels * bits / 8;
    return Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits);
}

// A canonical file: "fmt " of 16 bytes and "data" right after, so the samples start at offset 44. The data
// size written is the sample count unless a test gives another.
inline std::string Wave(uint16_t channels, uint16_t bits, uint32_t rate, const std::string& samples,
                        int64_t claimedSize = -1) {
    const uint32_t size = claimedSize < 0 ? static_cast<uint32_t>(samples.size()) : uint32_t(claimedSize);
    return "RIFF" + Le32(static_cast<uint32_t>(36 + samples.size())) + "WAVEfmt " + Le32(16) +
           FormatBody(channels, bits, rate) + "data" + Le32(size) + samples;
}

inline std::string Bytes(const std::vector<int16_t>& samples) {
    std::string bytes(samples.size() * 2, '\0');
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// Interleaved 16-bit frames of a sine (the same on every channel), or of a rising count when hz is 0.
inline std::vector<int16_t> Tone(uint32_t frames, uint16_t channels, uint32_t rate, double hz,
                                 double amplitude = 12000) {
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        const double value = hz == 0 ? static_cast<int16_t>(i)
                                     : amplitude * std::sin(2 * M_PI * hz * i / static_cast<double>(rate));
        for (uint16_t c = 0; c < channels; ++c) {
            samples[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(std::lround(value));
        }
    }
    return samples;
}

// An Ogg Vorbis file of the frames, at the encoder's variable bit rate of the given quality.
inline std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, long rate,
                             float quality = 0.3f) {
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    auto append = [&out, &page] {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    while (ogg_stream_flush(&stream, &page) != 0) {
        append();
    }
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool finished = false;
    while (!finished) {
        const size_t chunk = std::min<size_t>(4096, frames - done);
        if (chunk == 0) {
            vorbis_analysis_wrote(&dsp, 0);
            finished = true;
        } else {
            float** buffers = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffers[c][i] = samples[(done + i) * static_cast<size_t>(channels) + c] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append();
                }
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        append();
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace CorvelTest
