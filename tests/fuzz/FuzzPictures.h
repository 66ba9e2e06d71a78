// Plain 32-bit pictures in the fuzz targets' folder, for the windows and buttons they build.
#pragma once

#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>

namespace CorvelFuzz {

inline void WritePicture(const std::string& name, int width, int height) {
    std::string body;
    for (int i = 0; i < width * height; ++i) {
        CorvelTest::Append32(body, 0xFF102030u + 0x00010101u * static_cast<uint32_t>(i % 7));
    }
    CorvelTest::BmpHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = 32;
    Folder().Write(name + ".bmp", CorvelTest::MakeBmp(header, body));
}

} // namespace CorvelFuzz
