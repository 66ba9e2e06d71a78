// Text in a memory device context: colours, background mode, the extent of a string and drawing it into
// the selected DIB section.
#pragma once

#include "platform/gdi/DibSection.h"

#include <cstdint>
#include <string_view>

namespace Platform::Gdi {

// 0x00BBGGRR.
using ColorRef = uint32_t;

constexpr ColorRef MakeColorRef(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<ColorRef>(red) | static_cast<ColorRef>(green) << 8 | static_cast<ColorRef>(blue) << 16;
}

inline constexpr ColorRef kInvalidColor = 0xFFFFFFFF;
inline constexpr int kBackgroundTransparent = 1;
inline constexpr int kBackgroundOpaque = 2;

// Each returns the previous value; kInvalidColor or 0 for a null context.
ColorRef SetTextColor(DeviceContext dc, ColorRef colour);
ColorRef SetBkColor(DeviceContext dc, ColorRef colour);
int SetBkMode(DeviceContext dc, int mode);

struct TextSize {
    int32_t cx = 0;
    int32_t cy = 0;
};

// The box a line of Shift-JIS text takes without turning: cx is the sum of the characters' advances
// rounded up to a pixel (no kerning, overhangs of italic or wide glyphs not counted), cy the cell height,
// also for empty text. False without a context or a selected font.
bool GetTextExtentPoint32(DeviceContext dc, std::string_view text, TextSize* size);

// Draws one line with the cell's top-left corner at (x, y): the baseline lies ascent rows below y, and
// glyphs are placed at fractional advances with antialiased edges (unless the font asks for bare pixels)
// over the pixels already there. With an opaque background the cell box of the extent is filled with the
// background colour first. Pixels outside the bitmap are skipped. False without a context, a selected
// bitmap or a selected font.
bool TextOut(DeviceContext dc, int32_t x, int32_t y, std::string_view text);

} // namespace Platform::Gdi
