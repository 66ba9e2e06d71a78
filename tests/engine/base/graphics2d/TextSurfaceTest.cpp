// Text surfaces: the plain style's coverage and supersampling, the geometry of the shadow and edge styles,
// failures and restore. Text is drawn in the gothic face, whose cell is its height and whose double-byte
// characters are as wide as high.
#include "engine/base/graphics2d/TextSurface.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/SurfaceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;

std::vector<uint8_t> Plane(ISurface& surface) {
    const SIZE size = surface.GetSize();
    std::vector<uint8_t> plane;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            plane.push_back(surface.GetPixelAlpha(x, y));
        }
    }
    return plane;
}

TEST(TextSurfaceTest, PlainTextCoversItsGlyphsInTheTextColour) {
    CTextSurface surface;
    surface.GetFont().m_Height = 24;
    surface.SetTextColor(0xFF123456);
    ASSERT_TRUE(surface.Create("漢　字", TEXT_STYLE_PLAIN, 0, FORMAT_A8R8G8B8, false));
    EXPECT_EQ(surface.GetSize().cx, 72);
    EXPECT_EQ(surface.GetSize().cy, 24);
    EXPECT_EQ(surface.GetMargin().cx, 0);
    EXPECT_EQ(surface.GetSurfaceType(), SURFACE_TYPE_TEXT);
    int inked[3] = {0, 0, 0};
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 72; ++x) {
            const uint32_t pixel = surface.GetPixel(x, y);
            EXPECT_EQ(pixel & 0xFFFFFF, 0x123456u);
            // The pixels' own alpha is opaque, so the plane alone decides.
            EXPECT_EQ(pixel >> 24, surface.GetPixelAlpha(x, y));
            inked[x / 24] += (pixel >> 24) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(inked[0], 60);
    EXPECT_EQ(inked[1], 0);
    EXPECT_GT(inked[2], 60);
}

TEST(TextSurfaceTest, LevelsAverageARenderingTwoOrFourTimesAsLarge) {
    for (int level : {1, 2}) {
        const int scale = 1 << level;
        CTextSurface small, large;
        small.GetFont().m_Height = 12;
        large.GetFont().m_Height = 12 * scale;
        ASSERT_TRUE(small.Create("永a", TEXT_STYLE_PLAIN, level, FORMAT_X8R8G8B8, false));
        ASSERT_TRUE(large.Create("永a", TEXT_STYLE_PLAIN, 0, FORMAT_X8R8G8B8, false));
        ASSERT_EQ(small.GetSize().cx, 18);
        ASSERT_EQ(large.GetSize().cx, 18 * scale);
        const std::vector<uint8_t> fine = Plane(large);
        const std::vector<uint8_t> coarse = Plane(small);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 18; ++x) {
                int sum = 0;
                for (int j = 0; j < scale; ++j) {
                    for (int i = 0; i < scale; ++i) {
                        sum += fine[(y * scale + j) * 18 * scale + x * scale + i];
                    }
                }
                EXPECT_EQ(coarse[y * 18 + x], sum / (scale * scale)) << x << "," << y << " level " << level;
            }
        }
    }
}

struct StyleCase {
    int style;
    POINT shadow;
    SIZE grow;
    SIZE margin;
    std::vector<POINT> edges;
    POINT text;
};

TEST(TextSurfaceTest, ShadowAndEdgeStylesPlaceTheirCopies) {
    const StyleCase cases[] = {
        {1, {2, 2}, {2, 2}, {2, 2}, {{2, 2}}, {0, 0}},
        {1, {-3, 2}, {3, 2}, {3, 2}, {{0, 2}}, {3, 0}},
        {2, {2, 2}, {2, 2}, {2, 2}, {{0, 1}, {1, 0}, {1, 2}, {2, 1}}, {1, 1}},
        {3, {2, 2}, {1, 2}, {1, 2}, {{-1, 1}, {0, 0}, {0, 2}, {1, 1}}, {0, 1}},
        {4, {2, 2}, {-1, 2}, {1, 2}, {{1, 1}, {2, 0}, {2, 2}, {3, 1}}, {2, 1}},
        {5, {2, 2}, {2, 1}, {2, 1}, {{0, 0}, {1, -1}, {1, 1}, {2, 0}}, {1, 0}},
        {6, {2, 2}, {2, 1}, {2, 1}, {{0, 1}, {1, 0}, {1, 2}, {2, 1}}, {1, 1}},
        {7, {2, 2}, {-1, 2}, {0, 2}, {{-1, 1}, {0, 0}, {0, 2}, {1, 1}}, {0, 1}},
        {8, {2, 2}, {2, 0}, {2, 0}, {{0, 0}, {1, -1}, {1, 1}, {2, 0}}, {1, 0}},
    };
    CTextSurface plain;
    plain.GetFont().m_Height = 16;
    ASSERT_TRUE(plain.Create("漢", TEXT_STYLE_PLAIN, 2, FORMAT_X8R8G8B8, false));
    const SIZE size = plain.GetSize();
    const std::vector<uint8_t> coverage = Plane(plain);
    auto covered = [&](int x, int y) -> uint8_t {
        return x >= 0 && y >= 0 && x < size.cx && y < size.cy ? coverage[y * size.cx + x] : 0;
    };
    for (const StyleCase& c : cases) {
        CTextSurface styled;
        styled.GetFont().m_Height = 16;
        styled.SetTextColor(0xFF0000FF);
        styled.SetEdgeColor(0xFFFF0000);
        styled.SetShadowOffset(c.shadow.x, c.shadow.y);
        ASSERT_TRUE(styled.Create("漢", c.style, 2, FORMAT_X8R8G8B8, false)) << c.style;
        const SIZE grown = styled.GetSize();
        EXPECT_EQ(grown.cx, size.cx + c.grow.cx) << c.style;
        EXPECT_EQ(grown.cy, size.cy + c.grow.cy) << c.style;
        EXPECT_EQ(styled.GetMargin().cx, c.margin.cx) << c.style;
        EXPECT_EQ(styled.GetMargin().cy, c.margin.cy) << c.style;
        for (int y = 0; y < grown.cy; ++y) {
            for (int x = 0; x < grown.cx; ++x) {
                const uint8_t text = covered(x - c.text.x, y - c.text.y);
                uint8_t edge = 0;
                for (const POINT& e : c.edges) {
                    edge = std::max(edge, covered(x - e.x, y - e.y));
                }
                const uint32_t pixel = styled.GetPixel(x, y);
                if (text == 255) {
                    EXPECT_EQ(pixel, 0xFF0000FFu) << "style " << c.style << " at " << x << "," << y;
                } else if (edge == 255 && text == 0) {
                    EXPECT_EQ(pixel, 0xFFFF0000u) << "style " << c.style << " at " << x << "," << y;
                } else if (edge == 0 && text == 0) {
                    EXPECT_EQ(pixel >> 24, 0u) << "style " << c.style << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(TextSurfaceTest, BadStylesLevelsAndTextsLeaveItReleased) {
    struct Case {
        std::string text;
        int style;
        int level;
    };
    const Case cases[] = {{"A", 9, 0}, {"A", -1, 0}, {"A", 0, 3}, {"A", 2, -1}, {"", 0, 0}, {"\r", 0, 0}};
    for (const Case& c : cases) {
        CTextSurface surface;
        ASSERT_TRUE(surface.Create("B", TEXT_STYLE_PLAIN, 0, FORMAT_X8R8G8B8, false));
        EXPECT_FALSE(surface.Create(c.text, c.style, c.level, FORMAT_X8R8G8B8, false)) << c.style;
        EXPECT_FALSE(surface.IsCreated());
        EXPECT_EQ(surface.GetBits(), nullptr);
        EXPECT_EQ(CSurfaceManager::GetInstance()->CountRecords(&surface), 0);
    }
}

TEST(TextSurfaceTest, RestoreRendersTheKeptTextAgain) {
    CTextSurface surface;
    surface.SetEdgeColor(0xFF00FF00);
    ASSERT_TRUE(surface.Create("字", 2, 1, FORMAT_X8R8G8B8, false));
    EXPECT_EQ(CSurfaceManager::GetInstance()->CountRecords(&surface), 1);
    const std::vector<uint8_t> rendered = Plane(surface);
    surface.Clear();
    ASSERT_TRUE(surface.Restore());
    EXPECT_EQ(Plane(surface), rendered);
    EXPECT_EQ(surface.GetText(), "字");
    EXPECT_EQ(CSurfaceManager::GetInstance()->CountRecords(&surface), 1);
    surface.Release();
    EXPECT_EQ(CSurfaceManager::GetInstance()->CountRecords(&surface), 0);
    EXPECT_FALSE(surface.Restore());
    EXPECT_EQ(surface.GetEdgeColor(), 0xFF00FF00u);
}

} // namespace
