// A test tool for the end-to-end run: what the last seconds of a captured output (raw 44.1 kHz 16-bit
// stereo, as SDL's disk audio driver writes it) sound like, printed as "<rms> <hz>".
#include "tools/testsound/TestSound.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <raw capture> <seconds>\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    constexpr size_t kFrameBytes = 4;
    const size_t frames = static_cast<size_t>(file.tellg()) / kFrameBytes;
    const size_t wanted = static_cast<size_t>(std::atof(argv[2]) * 44100);
    const size_t taken = std::min(frames, wanted);
    std::vector<int16_t> samples(taken * 2);
    file.seekg(static_cast<std::streamoff>((frames - taken) * kFrameBytes));
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(taken * kFrameBytes));
    const Tools::TestSound::Heard heard = Tools::TestSound::Listen(samples.data(), taken, 2, 44100);
    std::printf("%.0f %.1f\n", heard.rms, heard.hz);
    return 0;
}
