// Fonts on the installed IPA faces: which face a name gives, the extent and cell, and where drawing lands.
#include "platform/gdi/Font.h"
#include "platform/gdi/GuiResources.h"
#include "platform/gdi/TextRender.h"
#include "platform/text/ShiftJis.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace Platform::Gdi;
using Platform::Text::Utf8ToShiftJis;

LogFont MakeFont(const char* faceUtf8, int32_t height) {
    LogFont font;
    font.faceName = Utf8ToShiftJis(faceUtf8);
    font.height = height;
    font.quality = kAntialiasedQuality;
    return font;
}

// A DIB section in a memory context, filled with one colour, with a font selected and a transparent
// background.
class CCanvas {
public:
    CCanvas(int32_t width, int32_t height, const LogFont& font, uint16_t bitCount = 24,
            uint32_t fill = MakeColorRef(1, 2, 3)) {
        BitmapInfo info;
        info.header.size = 40;
        info.header.width = width;
        info.header.height = -height;
        info.header.planes = 1;
        info.header.bitCount = bitCount;
        info.header.compression = bitCount == 16 ? kCompressionBitFields : kCompressionRgb;
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
        m_Bitmap = CreateDIBSection(info, nullptr);
        m_Dc = CreateCompatibleDC();
        SelectObject(m_Dc, m_Bitmap);
        m_Font = CreateFont(font);
        SelectObject(m_Dc, m_Font);
        SetBkMode(m_Dc, kBackgroundTransparent);
        const uint8_t rgb[3] = {static_cast<uint8_t>(fill), static_cast<uint8_t>(fill >> 8),
                                static_cast<uint8_t>(fill >> 16)};
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                WritePixelRgb(*m_Bitmap, x, y, rgb);
            }
        }
        m_Fill = Pixel(0, 0);
    }
    ~CCanvas() {
        SelectObject(m_Dc, static_cast<FontHandle>(nullptr));
        DeleteObject(m_Font);
        DeleteDC(m_Dc);
        DeleteObject(m_Bitmap);
    }

    DeviceContext Dc() { return m_Dc; }
    FontHandle Font() { return m_Font; }

    ColorRef Pixel(int32_t x, int32_t y) {
        uint8_t rgb[3];
        ReadPixelRgb(*m_Bitmap, x, y, rgb);
        return MakeColorRef(rgb[0], rgb[1], rgb[2]);
    }

    // The smallest box holding every pixel that is no longer the fill; empty (right < left) when none.
    struct Box {
        int32_t left, top, right, bottom;
    };
    Box Ink() {
        Box box = {m_Bitmap->GetWidth(), m_Bitmap->GetHeight(), -1, -1};
        for (int32_t y = 0; y < m_Bitmap->GetHeight(); ++y) {
            for (int32_t x = 0; x < m_Bitmap->GetWidth(); ++x) {
                if (Pixel(x, y) != m_Fill) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
                }
            }
        }
        return box;
    }

    std::vector<ColorRef> Pixels() {
        std::vector<ColorRef> pixels;
        for (int32_t y = 0; y < m_Bitmap->GetHeight(); ++y) {
            for (int32_t x = 0; x < m_Bitmap->GetWidth(); ++x) {
                pixels.push_back(Pixel(x, y));
            }
        }
        return pixels;
    }

    bool Draw(int32_t x, int32_t y, const char* textUtf8, ColorRef colour = MakeColorRef(255, 255, 255)) {
        SetTextColor(m_Dc, colour);
        return TextOut(m_Dc, x, y, Utf8ToShiftJis(textUtf8));
    }

private:
    BitmapHandle m_Bitmap = nullptr;
    DeviceContext m_Dc = nullptr;
    FontHandle m_Font = nullptr;
    ColorRef m_Fill = 0;
};

TextSize Extent(const LogFont& font, const char* textUtf8) {
    CCanvas canvas(1, 1, font);
    TextSize size;
    EXPECT_TRUE(GetTextExtentPoint32(canvas.Dc(), Utf8ToShiftJis(textUtf8), &size));
    return size;
}

TEST(FontTest, TheFourEngineFacesAreTheIpaFacesOfTheSameDesign) {
    const std::pair<const char*, const char*> faces[] = {
        {u8"ＭＳ ゴシック", "IPAGothic"},
        {u8"ＭＳ Ｐゴシック", "IPAPGothic"},
        {u8"ＭＳ 明朝", "IPAMincho"},
        {u8"ＭＳ Ｐ明朝", "IPAPMincho"},
    };
    std::set<std::vector<ColorRef>> drawings;
    for (const auto& [name, family] : faces) {
        CCanvas byName(80, 24, MakeFont(name, 20));
        CCanvas byFamily(80, 24, MakeFont(family, 20));
        ASSERT_TRUE(byName.Draw(0, 0, u8"漢あAi") && byFamily.Draw(0, 0, u8"漢あAi")) << family;
        EXPECT_EQ(byName.Pixels(), byFamily.Pixels()) << family;
        drawings.insert(byName.Pixels());
    }
    EXPECT_EQ(drawings.size(), 4u);
    // The P faces are proportional: "i" is narrower than half an em there and exactly half of it in the
    // others.
    EXPECT_EQ(Extent(MakeFont(u8"ＭＳ ゴシック", 24), "iiii").cx, 48);
    EXPECT_EQ(Extent(MakeFont(u8"ＭＳ 明朝", 24), "iiii").cx, 48);
    EXPECT_LT(Extent(MakeFont(u8"ＭＳ Ｐゴシック", 24), "iiii").cx, 40);
    EXPECT_LT(Extent(MakeFont(u8"ＭＳ Ｐ明朝", 24), "iiii").cx, 40);
}

TEST(FontTest, AnUnknownFaceFallsBackToOneThatHoldsJapanese) {
    CCanvas canvas(30, 30, MakeFont("NoSuchFaceAnywhere", 24));
    ASSERT_NE(canvas.Font(), nullptr);
    ASSERT_TRUE(canvas.Draw(0, 0, u8"あ"));
    EXPECT_GT(canvas.Ink().right, 0);
}

TEST(FontTest, ExtentIsTheAdvancesByTheCell) {
    const LogFont gothic = MakeFont(u8"ＭＳ ゴシック", 24);
    struct Case {
        const char* text;
        int32_t cx;
    };
    const Case cases[] = {{u8"あいう", 72}, {"ABC", 36}, {"", 0}, {u8"ｱｲ", 24}, {u8"漢 A", 48}};
    for (const Case& c : cases) {
        const TextSize size = Extent(gothic, c.text);
        EXPECT_EQ(size.cx, c.cx) << c.text;
        EXPECT_EQ(size.cy, 24) << c.text;
    }
    LogFont narrow = gothic;
    narrow.width = 6;
    EXPECT_EQ(Extent(narrow, u8"あA").cx, 18);
    LogFont bold = gothic;
    bold.weight = kWeightBold;
    EXPECT_EQ(Extent(bold, u8"ああ").cx, 50);
    LogFont italic = gothic;
    italic.italic = true;
    EXPECT_EQ(Extent(italic, u8"ああ").cx, 48);
}

TEST(FontTest, GlyphsLandInTheCellAndLeaveTheRestAlone) {
    CCanvas canvas(64, 40, MakeFont(u8"ＭＳ ゴシック", 24));
    ASSERT_TRUE(canvas.Draw(10, 5, u8"漢"));
    const CCanvas::Box ink = canvas.Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.right, 34);
    EXPECT_LE(ink.bottom, 29);
    // Most of the em is covered by this character.
    EXPECT_GT(ink.right - ink.left, 16);
    EXPECT_GT(ink.bottom - ink.top, 16);
}

TEST(FontTest, AnOpaqueBackgroundFillsExactlyTheCellBoxInEveryDepth) {
    for (uint16_t bitCount : {16, 24, 32}) {
        CCanvas canvas(80, 40, MakeFont(u8"ＭＳ ゴシック", 20), bitCount);
        const ColorRef background = MakeColorRef(0, 0, 248);
        SetBkColor(canvas.Dc(), background);
        SetBkMode(canvas.Dc(), kBackgroundOpaque);
        ASSERT_TRUE(canvas.Draw(7, 3, u8"あA"));
        const CCanvas::Box ink = canvas.Ink();
        EXPECT_EQ(ink.left, 7) << bitCount;
        EXPECT_EQ(ink.top, 3) << bitCount;
        EXPECT_EQ(ink.right, 37) << bitCount;
        EXPECT_EQ(ink.bottom, 23) << bitCount;
        EXPECT_EQ(canvas.Pixel(7, 3), background) << bitCount;
        EXPECT_EQ(canvas.Pixel(36, 22), background) << bitCount;
    }
}

TEST(FontTest, UnderlineLiesBelowTheBaselineAndStrikeOutAboveIt) {
    LogFont font = MakeFont(u8"ＭＳ ゴシック", 24);
    font.underline = true;
    CCanvas underlined(40, 40, font);
    TextMetrics metrics;
    ASSERT_TRUE(GetTextMetrics(underlined.Dc(), &metrics));
    EXPECT_EQ(metrics.ascent, 21);
    EXPECT_EQ(metrics.descent, 3);
    ASSERT_TRUE(underlined.Draw(4, 6, " "));
    const CCanvas::Box line = underlined.Ink();
    EXPECT_EQ(line.left, 4);
    EXPECT_EQ(line.right, 16);
    EXPECT_GE(line.top, 6 + metrics.ascent);
    EXPECT_LE(line.bottom, 6 + metrics.height);

    font.underline = false;
    font.strikeOut = true;
    CCanvas struck(40, 40, font);
    ASSERT_TRUE(struck.Draw(4, 6, " "));
    const CCanvas::Box stroke = struck.Ink();
    EXPECT_LE(stroke.bottom, 6 + metrics.ascent);
    EXPECT_GT(stroke.top, 6);
}

TEST(FontTest, NonAntialiasedQualityDrawsBarePixels) {
    LogFont font = MakeFont(u8"ＭＳ 明朝", 16);
    font.quality = kNonAntialiasedQuality;
    CCanvas canvas(40, 20, font, 24, 0);
    ASSERT_TRUE(canvas.Draw(0, 0, u8"永あ"));
    std::set<ColorRef> seen;
    for (ColorRef pixel : canvas.Pixels()) {
        seen.insert(pixel);
    }
    EXPECT_EQ(seen, (std::set<ColorRef>{0, 0xFFFFFF}));
}

TEST(FontTest, EscapementTurnsTheLineCounterClockwise) {
    LogFont font = MakeFont(u8"ＭＳ ゴシック", 24);
    font.escapement = 900;
    CCanvas canvas(100, 100, font);
    ASSERT_TRUE(canvas.Draw(30, 70, u8"漢字"));
    // The line runs up from (30, 70) with the cell to its right.
    const CCanvas::Box ink = canvas.Ink();
    EXPECT_GE(ink.left, 30);
    EXPECT_LE(ink.right, 54);
    EXPECT_GE(ink.top, 22);
    EXPECT_LE(ink.bottom, 70);
    EXPECT_GT(ink.bottom - ink.top, 40);
}

TEST(FontTest, TextNeedsAFontAndDrawingABitmap) {
    DeviceContext dc = CreateCompatibleDC();
    TextSize size;
    EXPECT_FALSE(GetTextExtentPoint32(dc, "A", &size));
    EXPECT_FALSE(TextOut(dc, 0, 0, "A"));
    FontHandle font = CreateFont(MakeFont(u8"ＭＳ ゴシック", 12));
    SelectObject(dc, font);
    EXPECT_TRUE(GetTextExtentPoint32(dc, "A", &size));
    EXPECT_FALSE(TextOut(dc, 0, 0, "A"));
    // Deleted while selected, the font serves the context until it is deselected.
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(GetTextExtentPoint32(dc, "A", &size));
    EXPECT_EQ(size.cx, 6);
    EXPECT_EQ(SelectObject(dc, static_cast<FontHandle>(nullptr)), nullptr);
    DeleteDC(dc);
    EXPECT_EQ(CreateFont(MakeFont(u8"ＭＳ ゴシック", 5000)), nullptr);
}

TEST(FontTest, LiveFontsCountAsGdiObjects) {
    const uint32_t before = GetGuiResources(kGuiGdiObjects);
    FontHandle font = CreateFont(MakeFont(u8"ＭＳ ゴシック", 12));
    DeviceContext dc = CreateCompatibleDC();
    EXPECT_EQ(GetGuiResources(kGuiGdiObjects), before + 2);
    DeleteObject(font);
    DeleteDC(dc);
    EXPECT_EQ(GetGuiResources(kGuiGdiObjects), before);
    EXPECT_EQ(GetGuiResources(kGuiUserObjects), 0u);
}

} // namespace
