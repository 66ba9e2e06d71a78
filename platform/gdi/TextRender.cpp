// Text extent and drawing with FreeType into DIB sections.
#include "platform/gdi/TextRender.h"

#include "platform/gdi/FontObject.h"
#include "platform/text/ShiftJis.h"

#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform::Gdi {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The slant of a synthesised italic: about 12 degrees, as italic designs commonly lean.
constexpr double kItalicShear = 0.2126;

struct Rgb {
    uint8_t r, g, b;
};

Rgb ToRgb(ColorRef colour) {
    return {static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>(colour >> 8 & 0xFF),
            static_cast<uint8_t>(colour >> 16 & 0xFF)};
}

// Valid UTF-8 (as the Shift-JIS conversion writes it) to code points.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            code = code << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
        }
        out.push_back(code);
        i += static_cast<size_t>(length);
    }
    return out;
}

uint8_t Mix(uint8_t below, uint8_t above, uint32_t alpha) {
    return static_cast<uint8_t>((below * (255 - alpha) + above * alpha + 127) / 255);
}

// The part of a coverage bitmap placed at (left, top) that falls inside the target.
struct Placement {
    int64_t left, top;
    int64_t firstRow, endRow, firstColumn, endColumn;
};

template <bool Mono>
uint32_t CoverageAt(const uint8_t* row, int64_t column) {
    if constexpr (Mono) {
        return (row[column >> 3] & (0x80 >> (column & 7))) != 0 ? 255 : 0;
    } else {
        return row[column];
    }
}

// Packed: 24-bit pixels written in place; otherwise through the bitmap's masks.
template <bool Mono, bool Packed>
void CompositeRows(CBitmap& target, const FT_Bitmap& coverage, const Placement& at, Rgb colour) {
    const int64_t rows = coverage.rows;
    const int64_t pitch = coverage.pitch;
    const uint8_t wanted[3] = {colour.r, colour.g, colour.b};
    for (int64_t row = at.firstRow; row < at.endRow; ++row) {
        const uint8_t* source = coverage.buffer + (pitch >= 0 ? row * pitch : (rows - 1 - row) * -pitch);
        const auto y = static_cast<int32_t>(at.top + row);
        uint8_t* line = target.GetRow(y);
        for (int64_t column = at.firstColumn; column < at.endColumn; ++column) {
            const uint32_t alpha = CoverageAt<Mono>(source, column);
            if (alpha == 0) {
                continue;
            }
            const auto x = static_cast<int32_t>(at.left + column);
            if constexpr (Packed) {
                uint8_t* pixel = line + static_cast<ptrdiff_t>(x) * 3;
                if (alpha == 255) {
                    pixel[0] = colour.b;
                    pixel[1] = colour.g;
                    pixel[2] = colour.r;
                } else {
                    pixel[0] = Mix(pixel[0], colour.b, alpha);
                    pixel[1] = Mix(pixel[1], colour.g, alpha);
                    pixel[2] = Mix(pixel[2], colour.r, alpha);
                }
            } else {
                uint8_t rgb[3];
                ReadPixelRgb(target, x, y, rgb);
                for (int k = 0; k < 3; ++k) {
                    rgb[k] = Mix(rgb[k], wanted[k], alpha);
                }
                WritePixelRgb(target, x, y, rgb);
            }
        }
    }
}

// Lays coverage (8-bit grey or 1-bit) over the bitmap in one colour, its top-left pixel at (left, top).
void Composite(CBitmap& target, const FT_Bitmap& coverage, int64_t left, int64_t top, Rgb colour) {
    const bool mono = coverage.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && coverage.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return;
    }
    const Placement at = {left,
                          top,
                          std::max<int64_t>(0, -top),
                          std::min<int64_t>(coverage.rows, target.GetHeight() - top),
                          std::max<int64_t>(0, -left),
                          std::min<int64_t>(coverage.width, target.GetWidth() - left)};
    const bool packed = target.GetBitCount() == 24;
    if (mono) {
        packed ? CompositeRows<true, true>(target, coverage, at, colour)
               : CompositeRows<true, false>(target, coverage, at, colour);
    } else {
        packed ? CompositeRows<false, true>(target, coverage, at, colour)
               : CompositeRows<false, false>(target, coverage, at, colour);
    }
}

// One line in one font, measured and drawn under the library's lock.
class CTextRun {
public:
    CTextRun(CFontObject& font, std::string_view text) : m_Font(font) {
        const FontMetrics& m = font.metrics;
        m_Sized = FT_Set_Char_Size(font.face, std::max<FT_F26Dot6>(1, std::lround(m.pixelsPerEmX * 64)),
                                   std::max<FT_F26Dot6>(1, std::lround(m.pixelsPerEmY * 64)), 72, 72) == 0;
        if (!m_Sized) {
            return;
        }
        const FT_Fixed embolden = std::lround(m.emboldenPixels * 65536);
        for (char32_t code : DecodeUtf8(Text::ShiftJisToUtf8(text))) {
            const FT_UInt glyph = FT_Get_Char_Index(font.face, code);
            FT_Fixed advance = 0;
            FT_Get_Advance(font.face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP, &advance);
            m_Glyphs.push_back(glyph);
            m_Advances.push_back(advance + embolden);
        }
    }

    bool IsSized() const { return m_Sized; }

    int32_t GetWidth() const {
        int64_t sum = 0;
        for (FT_Fixed advance : m_Advances) {
            sum += advance;
        }
        return static_cast<int32_t>((sum + 0xFFFF) >> 16);
    }

    void Draw(CBitmap& target, int32_t x, int32_t y, Rgb text, Rgb background, bool opaque) {
        const FontMetrics& m = m_Font.metrics;
        const double angle = m_Font.escapement * kPi / 1800.0;
        m_Along = {std::cos(angle), -std::sin(angle)};
        m_Down = {std::sin(angle), std::cos(angle)};
        m_X = x;
        m_Y = y;
        const int32_t width = GetWidth();
        if (opaque) {
            _FillBox(target, 0, width, 0, m.height, background);
        }
        _DrawGlyphs(target, text);
        if (m_Font.underline) {
            const int32_t top = m.ascent + m.underlineOffset;
            _FillBox(target, 0, width, top, top + m.underlineThickness, text);
        }
        if (m_Font.strikeOut) {
            const int32_t top = m.ascent - m.strikeoutOffset;
            _FillBox(target, 0, width, top, top + m.strikeoutThickness, text);
        }
    }

private:
    struct Vector {
        double x, y;
    };

    // The screen point at a distance along the baseline and down from the cell's top edge.
    Vector _At(double along, double down) const {
        return {m_X + along * m_Along.x + down * m_Down.x, m_Y + along * m_Along.y + down * m_Down.y};
    }

    void _DrawGlyphs(CBitmap& target, Rgb colour) {
        FT_Face face = m_Font.face;
        const double shear = m_Font.synthesiseItalic ? kItalicShear : 0.0;
        // Turning and slant in FreeType's y-up space: the turn applied after the slant.
        const double c = m_Along.x;
        const double s = -m_Along.y;
        FT_Matrix matrix = {std::lround(c * 65536), std::lround((c * shear - s) * 65536),
                            std::lround(s * 65536), std::lround((s * shear + c) * 65536)};
        const bool mono = m_Font.monochrome;
        const FT_Int32 flags = FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
        const FT_Pos embolden = std::lround(m_Font.metrics.emboldenPixels * 64);
        int64_t pen = 0;
        for (size_t i = 0; i < m_Glyphs.size(); ++i) {
            const Vector origin = _At(pen / 65536.0, m_Font.metrics.ascent);
            pen += m_Advances[i];
            const double left = std::floor(origin.x);
            const double top = std::floor(origin.y);
            FT_Vector delta = {std::lround((origin.x - left) * 64), -std::lround((origin.y - top) * 64)};
            FT_Set_Transform(face, &matrix, &delta);
            if (FT_Load_Glyph(face, m_Glyphs[i], flags) != 0) {
                continue;
            }
            FT_GlyphSlot slot = face->glyph;
            if (embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                FT_Outline_Embolden(&slot->outline, embolden);
            }
            if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
                Composite(target, slot->bitmap, static_cast<int64_t>(left) + slot->bitmap_left,
                          static_cast<int64_t>(top) - slot->bitmap_top, colour);
            }
        }
        FT_Set_Transform(face, nullptr, nullptr);
    }

    // Fills the box from along0 to along1 and down0 to down1 of the line; turned with the baseline, its
    // edges are antialiased.
    void _FillBox(CBitmap& target, double along0, double along1, double down0, double down1, Rgb colour) {
        const Vector corners[4] = {_At(along0, down0), _At(along1, down0), _At(along1, down1),
                                   _At(along0, down1)};
        double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const Vector& v : corners) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        const auto left = static_cast<int64_t>(std::max(std::floor(minX), 0.0));
        const auto top = static_cast<int64_t>(std::max(std::floor(minY), 0.0));
        const auto right =
            static_cast<int64_t>(std::min(std::ceil(maxX), static_cast<double>(target.GetWidth())));
        const auto bottom =
            static_cast<int64_t>(std::min(std::ceil(maxY), static_cast<double>(target.GetHeight())));
        if (right <= left || bottom <= top) {
            return;
        }
        // The outline in the y-up space of a bitmap whose lower-left corner is (left, bottom) on screen.
        FT_Vector points[4];
        for (int k = 0; k < 4; ++k) {
            points[k] = {std::lround((corners[k].x - left) * 64), std::lround((bottom - corners[k].y) * 64)};
        }
        char tags[4] = {FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_ON};
        short contours[1] = {3};
        FT_Outline outline = {};
        outline.n_points = 4;
        outline.n_contours = 1;
        outline.points = points;
        outline.tags = tags;
        outline.contours = contours;
        std::vector<uint8_t> buffer(static_cast<size_t>((right - left) * (bottom - top)));
        FT_Bitmap bitmap = {};
        bitmap.rows = static_cast<unsigned int>(bottom - top);
        bitmap.width = static_cast<unsigned int>(right - left);
        bitmap.pitch = static_cast<int>(right - left);
        bitmap.buffer = buffer.data();
        bitmap.num_grays = 256;
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        if (FT_Outline_Get_Bitmap(CFontLibrary::GetInstance().GetLibrary(), &outline, &bitmap) == 0) {
            Composite(target, bitmap, left, top, colour);
        }
    }

    CFontObject& m_Font;
    bool m_Sized = false;
    std::vector<FT_UInt> m_Glyphs;
    std::vector<FT_Fixed> m_Advances; // 16.16 pixels
    Vector m_Along = {1, 0};
    Vector m_Down = {0, 1};
    double m_X = 0;
    double m_Y = 0;
};

} // namespace

ColorRef SetTextColor(DeviceContext dc, ColorRef colour) {
    if (dc == nullptr) {
        return kInvalidColor;
    }
    const ColorRef previous = dc->textColor;
    dc->textColor = colour & 0xFFFFFF;
    return previous;
}

ColorRef SetBkColor(DeviceContext dc, ColorRef colour) {
    if (dc == nullptr) {
        return kInvalidColor;
    }
    const ColorRef previous = dc->backgroundColor;
    dc->backgroundColor = colour & 0xFFFFFF;
    return previous;
}

int SetBkMode(DeviceContext dc, int mode) {
    if (dc == nullptr || (mode != kBackgroundTransparent && mode != kBackgroundOpaque)) {
        return 0;
    }
    const int previous = dc->backgroundMode;
    dc->backgroundMode = mode;
    return previous;
}

bool GetTextExtentPoint32(DeviceContext dc, std::string_view text, TextSize* size) {
    if (dc == nullptr || dc->font == nullptr || size == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(CFontLibrary::GetInstance().GetMutex());
    CTextRun run(*dc->font, text);
    if (!run.IsSized()) {
        return false;
    }
    size->cx = run.GetWidth();
    size->cy = dc->font->metrics.height;
    return true;
}

bool TextOut(DeviceContext dc, int32_t x, int32_t y, std::string_view text) {
    if (dc == nullptr || dc->font == nullptr || dc->selected == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(CFontLibrary::GetInstance().GetMutex());
    CTextRun run(*dc->font, text);
    if (!run.IsSized()) {
        return false;
    }
    run.Draw(*dc->selected, x, y, ToRgb(dc->textColor), ToRgb(dc->backgroundColor),
             dc->backgroundMode == kBackgroundOpaque);
    return true;
}

} // namespace Platform::Gdi
