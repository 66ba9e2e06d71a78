// Pictures of the game folder for the screen tests: a 32-bit BMP with its alpha side file, and colours read
// back with a little room for the blend's rounding.
#pragma once

#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace CorvelTest {

// "name.bmp" and "name.alp" below the folder (a host path such as "bg/room"), texel (x, y) from the function.
inline void WriteGamePicture(const TempFolder& folder, const std::string& name, int width, int height,
                             const std::function<uint32_t(int, int)>& texel) {
    std::string body, plane;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            Append32(body, texel(x, y) & 0x00FFFFFF);
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            plane.push_back(static_cast<char>(texel(x, y) >> 24));
        }
    }
    BmpHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = 32;
    folder.Write(name + ".bmp", MakeBmp(header, body));
    folder.Write(name + ".alp", plane);
}

inline void WriteGamePicture(const TempFolder& folder, const std::string& name, int width, int height,
                             uint32_t colour) {
    WriteGamePicture(folder, name, width, height, [colour](int, int) { return colour; });
}

// Red, green and blue each within 2 of the expected colour.
inline ::testing::AssertionResult NearColour(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 2) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// The colour of red, green and blue channels at those levels.
inline uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

} // namespace CorvelTest
