// Sound files made by tests: RIFF WAVE files written byte by byte, Ogg Vorbis through the test sound
// maker's encoder, and PCM tones to put in them.
#pragma once

#include "platform/audio/AudioTypes.h"
#include "tools/testsound/TestSound.h"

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

using Tools::TestSound::EncodeOgg;

} // namespace CorvelTest
