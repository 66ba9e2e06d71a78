// Fonts: face types, equality, and the line layout of measuring and drawing. The gothic face at height 12
// has fixed metrics: a 12-pixel cell, 6 pixels for a single-byte character, 12 for a double-byte one.
#include "engine/base/graphics2d/Font.h"
#include "engine/base/graphics2d/DIB.h"
#include "engine/base/graphics2d/PixelFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;

TEST(FontTest, ExtentIsTheWidestLineByLinesTimesHeightAndSpacing) {
    CFont font;
    font.m_LineSpacing = 3;
    struct Case {
        std::string text;
        SIZE extent;
    };
    const Case cases[] = {
        {"AB\nC", {12, 30}},
        {"AB\r\nC\r", {12, 30}},
        {"A\n", {6, 30}},
        {"漢字", {24, 15}},
        // The second byte of a double-byte character never ends a line, whatever its value.
        {std::string("\x81\x0A", 2), {0, 15}},
        {"", {0, 0}},
    };
    for (const Case& c : cases) {
        const SIZE extent = font.GetTextExtent(c.text);
        if (c.extent.cx != 0 || c.text.empty()) {
            EXPECT_EQ(extent.cx, c.extent.cx) << c.text;
        }
        EXPECT_EQ(extent.cy, c.extent.cy) << c.text;
    }
}

TEST(FontTest, FontTypesNameTheFourFaces) {
    CFont font;
    EXPECT_EQ(font.m_FaceName, "ＭＳ ゴシック");
    const char* const names[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
    for (int type = 3; type >= 0; --type) {
        font.SetFontType(type);
        EXPECT_EQ(font.m_FaceName, names[type]);
    }
    font.SetFontType(2);
    font.SetFontType(4);
    font.SetFontType(-1);
    EXPECT_EQ(font.m_FaceName, "ＭＳ 明朝");
}

TEST(FontTest, EveryFieldTakesPartInEquality) {
    const std::function<void(CFont&)> changes[] = {
        [](CFont& f) { f.m_FaceName = "ＭＳ 明朝"; },
        [](CFont& f) { f.m_Width = 5; },
        [](CFont& f) { f.m_Height = 13; },
        [](CFont& f) { f.m_Weight = 700; },
        [](CFont& f) { f.m_Escapement = 900; },
        [](CFont& f) { f.m_Italic = true; },
        [](CFont& f) { f.m_Underline = true; },
        [](CFont& f) { f.m_StrikeOut = true; },
        [](CFont& f) { f.m_Quality = 3; },
        [](CFont& f) { f.m_LineSpacing = 1; },
        [](CFont& f) { f.m_TextColor = 1; },
        [](CFont& f) { f.m_BackColor = 1; },
        [](CFont& f) { f.m_Transparent = true; },
    };
    const CFont original;
    for (const auto& change : changes) {
        CFont copy = original;
        EXPECT_TRUE(copy == original);
        change(copy);
        EXPECT_FALSE(copy == original);
    }
}

// Rows of a white-on-black drawing that hold any ink.
std::vector<bool> InkedRows(CFont& font, const std::string& text, int width, int height) {
    CDIBSection canvas;
    EXPECT_TRUE(canvas.Create(width, height, false, false, FORMAT_R8G8B8, true));
    canvas.Fill(0xFF000000);
    font.m_TextColor = 0xFFFFFFFF;
    font.m_Transparent = true;
    EXPECT_TRUE(font.DrawText(canvas.GetDC(), text));
    canvas.ReleaseDC();
    std::vector<bool> rows;
    for (int y = 0; y < height; ++y) {
        bool inked = false;
        for (int x = 0; x < width; ++x) {
            inked = inked || (canvas.GetPixel(x, y) & 0xFFFFFF) != 0;
        }
        rows.push_back(inked);
    }
    return rows;
}

TEST(FontTest, AnEmptyLineIsSkippedButKeepsItsPlace) {
    // A character height of 12 makes a cell of 13 in this face; lines go down in both cases.
    const std::pair<int32_t, int> cases[] = {{12, 12}, {-12, 13}};
    for (const auto& [height, cell] : cases) {
        CFont font;
        font.m_Height = height;
        font.m_LineSpacing = 2;
        const std::vector<bool> rows = InkedRows(font, "漢\n\n漢", 20, 50);
        const int third = 2 * (cell + 2);
        for (int y = 0; y < 50; ++y) {
            const bool inLine = y < cell || (y >= third && y < third + cell);
            if (!inLine) {
                EXPECT_FALSE(rows[y]) << "row " << y << " height " << height;
            }
        }
        EXPECT_TRUE(rows[cell / 2]) << height;
        EXPECT_TRUE(rows[third + cell / 2]) << height;
    }
}

TEST(FontTest, EmptyTextDrawsNothingAndSucceeds) {
    CFont font;
    EXPECT_TRUE(font.DrawText(nullptr, ""));
    EXPECT_EQ(font.GetTextExtent("").cx, 0);
}

} // namespace
