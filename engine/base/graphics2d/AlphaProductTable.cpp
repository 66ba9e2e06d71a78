// The alpha product table, computed at compile time.
#include "engine/base/graphics2d/AlphaProductTable.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

constexpr std::array<uint8_t, 65536> BuildAlphaProductTable() {
    std::array<uint8_t, 65536> table{};
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t b = 0; b < 256; ++b) {
            table[(a << 8) | b] = static_cast<uint8_t>(a * b / 255);
        }
    }
    return table;
}

} // namespace

constinit const std::array<uint8_t, 65536> AlphaProductTable = BuildAlphaProductTable();

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
