// A test tool for the end-to-end run: what a captured output (raw 44.1 kHz 16-bit stereo, as SDL's disk audio
// driver writes it) sounds like, printed as "<rms> <hz>": its last seconds, or with a byte offset, each window
// of that many seconds from the offset to the end, a line each (a sound that has ended is still found).
#include "tools/testsound/TestSound.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr size_t kFrameBytes = 4;
constexpr int kRate = 44100;

void PrintHeard(std::ifstream& file, size_t firstFrame, size_t frames) {
    std::vector<int16_t> samples(frames * 2);
    file.seekg(static_cast<std::streamoff>(firstFrame * kFrameBytes));
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(frames * kFrameBytes));
    const Tools::TestSound::Heard heard = Tools::TestSound::Listen(samples.data(), frames, 2, kRate);
    std::printf("%.0f %.1f\n", heard.rms, heard.hz);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <raw capture> <seconds> [<from byte>]\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const size_t frames = static_cast<size_t>(file.tellg()) / kFrameBytes;
    const auto wanted = static_cast<size_t>(std::atof(argv[2]) * kRate);
    if (argc == 3) {
        const size_t taken = std::min(frames, wanted);
        PrintHeard(file, frames - taken, taken);
        return 0;
    }
    if (wanted == 0) {
        return 2;
    }
    for (size_t first = std::strtoull(argv[3], nullptr, 10) / kFrameBytes; first + wanted <= frames;
         first += wanted) {
        PrintHeard(file, first, wanted);
    }
    return 0;
}
