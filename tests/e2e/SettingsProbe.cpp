// Prints configuration values of a saved "cfg.sav": settings_probe <cfg.sav> <index>..., one value a line.
#include "engine/base/file/Archive.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: settings_probe <cfg.sav> <index>...\n");
        return 2;
    }
    QuonGameSDK4th::Base::File::CArchive archive(false);
    if (!archive.Load(argv[1])) {
        std::fprintf(stderr, "settings_probe: cannot read %s\n", argv[1]);
        return 1;
    }
    // The configuration values are the first block: 1000 32-bit integers.
    const std::vector<unsigned char>& bytes = archive.GetBuffer();
    for (int i = 2; i < argc; ++i) {
        const long index = std::strtol(argv[i], nullptr, 10);
        if (index < 0 || index >= 1000 || bytes.size() < static_cast<size_t>(index + 1) * 4) {
            std::fprintf(stderr, "settings_probe: no value %s\n", argv[i]);
            return 1;
        }
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + index * 4, sizeof value);
        std::printf("%d\n", value);
    }
    return 0;
}
