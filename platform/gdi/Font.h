// Fonts: made from a description, selected into a memory device context, and their metrics. Faces come
// from fontconfig; "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝" and "ＭＳ Ｐ明朝" are the IPA faces of the
// same design (IPAGothic, IPAPGothic, IPAMincho, IPAPMincho).
#pragma once

#include "platform/gdi/DibSection.h"

#include <cstdint>
#include <string>

namespace Platform::Gdi {

inline constexpr uint8_t kShiftJisCharset = 128;

inline constexpr uint8_t kDefaultQuality = 0;
inline constexpr uint8_t kNonAntialiasedQuality = 3;
inline constexpr uint8_t kAntialiasedQuality = 4;

inline constexpr int32_t kWeightBold = 700;

struct LogFont {
    // > 0: the height of a character cell; < 0: the character (em) height; 0: a default of 12.
    int32_t height = 0;
    // The average character width; 0 keeps the face's proportions.
    int32_t width = 0;
    // Tenths of a degree, counter-clockwise; the glyphs turn with the baseline.
    int32_t escapement = 0;
    // 0..1000, 0 meaning normal; from 600 up bold, made bolder by this layer when the face is not.
    int32_t weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // kShiftJisCharset prefers faces that hold Japanese.
    uint8_t charSet = kShiftJisCharset;
    // kNonAntialiasedQuality draws bare pixels; every other quality draws antialiased, as with font
    // smoothing switched on.
    uint8_t quality = kDefaultQuality;
    // Shift-JIS; empty for the default face of the character set.
    std::string faceName;
};

using FontHandle = CFontObject*;

// Reads the font configuration now rather than at the first font; it takes tens of milliseconds, which a
// thread that calls this early keeps off the way of the first text. Any thread, any number of times.
void PrepareFonts();

// Null when no face at all can be found, or when the em would be more than 4096 pixels.
FontHandle CreateFont(const LogFont& font);
// A font still selected into a context stays usable there until it is deselected. False for null.
bool DeleteObject(FontHandle font);
// Returns the font selected before (null for a new context, or a null context).
FontHandle SelectObject(DeviceContext dc, FontHandle font);

struct TextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t averageCharWidth = 0;
};

// Of the selected font; false without a context or a font.
bool GetTextMetrics(DeviceContext dc, TextMetrics* metrics);

} // namespace Platform::Gdi
