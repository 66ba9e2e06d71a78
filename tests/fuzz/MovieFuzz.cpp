// The input is a movie file: opened by the movie demuxer, decoded to its end (or a bound of packets),
// sought back and decoded a little again.
#include "platform/movie/Demuxer.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder != nullptr ? folder : "/tmp") + "/corvel-moviefuzz-" +
               std::to_string(::getpid());
    }();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Platform::Movie::HResult result = 0;
    auto demuxer = Platform::Movie::CDemuxer::Open(path, &result);
    if (demuxer != nullptr) {
        demuxer->Enable(true, true);
        std::deque<Platform::Movie::DecodedPicture> pictures;
        std::vector<int16_t> sound;
        for (int i = 0; i < 200 && demuxer->Step(&pictures, &sound, 0.0); ++i) {
            pictures.clear();
            sound.clear();
        }
        demuxer->Seek(0.05);
        for (int i = 0; i < 20 && demuxer->Step(&pictures, &sound, 0.05); ++i) {
        }
    }
    return 0;
}
