// The table of alpha products that every software blend reads.
#pragma once

#include <array>
#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// Entry [a x 256 + b] = floor(a x b / 255). Filled when the program is compiled, so it is ready before any
// code runs.
extern const std::array<uint8_t, 65536> AlphaProductTable;

inline uint8_t AlphaProduct(uint32_t a, uint32_t b) {
    return AlphaProductTable[(a << 8) | b];
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
