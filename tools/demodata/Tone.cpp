// The tone's frames and their encoding.
#include "tools/demodata/Tone.h"

#include "tools/testsound/TestSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace Tools::DemoData {

// Computes a sine frame by frame, scales it by a linear fade at both ends and passes the
// interleaved 16-bit samples to the test sound encoder.
std::string MakeToneOgg(double seconds, double hz, int channels) {
    const auto frames = static_cast<size_t>(std::llround(seconds * kToneRate));
    const double fade = kToneRate * 0.010;
    std::vector<int16_t> samples;
    samples.reserve(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        // The fade is 441 frames long: frame 0 gets 0, frame 441 gets 1 in a long tone, and the
        // last frame gets 1/441. A tone under 882 frames never reaches full level.
        const double edge =
            std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - i) / fade});
        const double value = std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kToneRate);
        const auto sample = static_cast<int16_t>(std::lround(value * edge * 32767.0 / 3.0));
        samples.insert(samples.end(), static_cast<size_t>(channels), sample);
    }
    return TestSound::EncodeOgg(samples, channels, kToneRate);
}

} // namespace Tools::DemoData
