// From a face's design and a requested height and width to the pixel metrics a font answers with.
#pragma once

#include <cstdint>

namespace Platform::Gdi {

// A face's design, in font units.
struct FaceDesign {
    int32_t unitsPerEm = 0;
    int32_t ascender = 0;  // above the baseline
    int32_t descender = 0; // below the baseline, positive
    int32_t averageWidth = 0;
    int32_t underlineTop = 0; // negative below the baseline
    int32_t underlineThickness = 0;
    int32_t strikeoutTop = 0; // above the baseline
    int32_t strikeoutThickness = 0;
};

// A cell is ascent + descent rows; the baseline runs between row ascent - 1 and row ascent of the cell.
struct FontMetrics {
    double pixelsPerEmX = 0;
    double pixelsPerEmY = 0;
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t averageWidth = 0;
    int32_t underlineOffset = 0; // rows from the baseline down to the underline's first row
    int32_t underlineThickness = 0;
    int32_t strikeoutOffset = 0; // rows from the baseline up to the stroke's first row
    int32_t strikeoutThickness = 0;
    double emboldenPixels = 0; // how much wider a synthesised bold draws every glyph and advance
};

inline constexpr int32_t kDefaultFontHeight = 12;

// height > 0 is the cell's height (ascender + descender scaled to it), < 0 the em's, 0 means
// kDefaultFontHeight. width != 0 is the average character width (the design's, or half an em without
// one), which stretches the em horizontally; 0 keeps the face's proportions. The underline is kept
// inside the cell so that surfaces sized by the cell show it.
FontMetrics ComputeFontMetrics(const FaceDesign& face, int32_t height, int32_t width, bool synthesiseBold);

} // namespace Platform::Gdi
