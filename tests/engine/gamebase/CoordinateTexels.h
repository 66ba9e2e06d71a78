// Pictures whose every texel tells where it lies: red x, green y.
#pragma once

#include <cstdint>
#include <vector>

namespace QuonGameSDK4th::GameBase {

inline uint32_t Texel(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8;
}

inline std::vector<uint32_t> Coordinates(int width, int height) {
    std::vector<uint32_t> texels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texels.push_back(Texel(x, y));
        }
    }
    return texels;
}

} // namespace QuonGameSDK4th::GameBase
