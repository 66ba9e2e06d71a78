// Vector rows for the copies the engine makes most, bit for bit what the per-pixel conversion gives.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// R8G8B8 pixels into 32-bit ones whose byte 3 is the top byte of alphaBits (0 for X8R8G8B8, 0xFF000000 for
// A8R8G8B8 from an opaque source).
void ConvertRowR8G8B8To32(uint8_t* dst, const uint8_t* src, int32_t width, uint32_t alphaBits);
// 32-bit pixels (byte 3 ignored) into R5G6B5, the top bits of each channel kept.
void ConvertRow32ToR5G6B5(uint8_t* dst, const uint8_t* src, int32_t width);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
