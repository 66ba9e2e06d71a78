// The window-size preview over desktops of several sizes: the miniature, the window's rectangle in it, the
// red tint of a window too large, the digits read back, and a desktop change seen at the next call.
#include "game/menus/WindowSizeSelector.h"
#include "tests/game/menus/ConfigFixture.h"
#include "tests/support/FakeDisplay.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

constexpr uint32_t kDesktop = 0xFF0000C0u;
constexpr uint32_t kWindow = 0xFF00C000u;

class WindowSizeSelectorTest : public ConfigTestBase {
protected:
    void WithPreview(const std::function<void(ConfigScreen::CWindowSizeSelector&)>& body) {
        WithScene([&](CSceneTaskControl&) {
            ConfigScreen::CWindowSizeSelector preview;
            preview.Load();
            body(preview);
            preview.Release();
        });
    }
    uint32_t DrawnAt(ConfigScreen::CWindowSizeSelector& preview, float x, float y) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        EXPECT_TRUE(device->BeginScene());
        device->ClearTarget(0xFF000000u);
        preview.Draw();
        device->EndScene();
        return TargetPixelOfApp(static_cast<int>(x), static_cast<int>(y));
    }
    void SetDesktop(int width, int height) {
        m_Display.m_Desktop.width = width;
        m_Display.m_Desktop.height = height;
    }

    // Made before the device: a desktop change loses the device, so draws come after the desktop is back.
    FakeDisplay m_Display;
};

TEST_F(WindowSizeSelectorTest, TheMiniatureIsATenthOfTheDesktopWithinItsLimits) {
    struct Case {
        int width, height;
        float scale;
        float mw, mh;
        float rw; // row 0, 1280 wide
    };
    const Case cases[] = {
        {1920, 1080, 1.0f, 160.0f, 90.0f, 1280.0f / 12.0f},
        {1024, 768, 1.0f, 102.4f, 76.8f, 128.0f},
        {1920, 1080, 0.5f, 80.0f, 45.0f, 1280.0f / 24.0f},
        {1200, 1900, 1.0f, 1200.0f * 150.0f / 1900.0f, 150.0f, 1280.0f * 150.0f / 1900.0f},
        {1920, 1080, 0.0f, 160.0f, 90.0f, 1280.0f / 12.0f}, // no scale is 1
    };
    WithPreview([&](ConfigScreen::CWindowSizeSelector& preview) {
        for (const Case& c : cases) {
            SetDesktop(c.width, c.height);
            preview.ShowPreview(0, c.scale, 100.0f, 50.0f);
            EXPECT_NEAR(preview.GetMiniatureWidth(), c.mw, 0.01f) << c.width;
            EXPECT_NEAR(preview.GetMiniatureHeight(), c.mh, 0.01f) << c.width;
            EXPECT_NEAR(preview.GetWindowWidth(), c.rw, 0.01f) << c.width;
            const float s = c.scale == 0.0f ? 1.0f : c.scale;
            // Centred on the 200 x 160 panel, 12 units lower; the window centred in the miniature.
            EXPECT_NEAR(preview.GetDesktopX(), 100.0f + 100.0f * s - c.mw / 2.0f, 0.01f) << c.width;
            EXPECT_NEAR(preview.GetDesktopY(), 50.0f + 80.0f * s - c.mh / 2.0f + 12.0f * s, 0.01f) << c.width;
            EXPECT_NEAR(preview.GetWindowX(), preview.GetDesktopX() + (c.mw - c.rw) / 2.0f, 0.01f) << c.width;
        }
        // A row that is none keeps the last rectangle.
        preview.ShowPreview(2, 1.0f, 0.0f, 0.0f);
        const float width = preview.GetWindowWidth();
        preview.ShowPreview(6, 1.0f, 0.0f, 0.0f);
        EXPECT_EQ(preview.GetWindowWidth(), width);
    });
}

TEST_F(WindowSizeSelectorTest, AWindowLargerThanTheDesktopIsTintedRedAndTheDesktopIsReadAnew) {
    WithPreview([&](ConfigScreen::CWindowSizeSelector& preview) {
        preview.m_Alpha = 255;
        SetDesktop(1280, 800);
        preview.ShowPreview(3, 1.0f, 100.0f, 50.0f); // 1280 x 960 in 1280 x 800
        SetDesktop(1920, 1080);
        EXPECT_TRUE(preview.IsTooLarge());
        const float cx = preview.GetDesktopX() + preview.GetMiniatureWidth() / 2.0f;
        const float cy = preview.GetDesktopY() + preview.GetMiniatureHeight() / 2.0f;
        const uint32_t tinted = DrawnAt(preview, cx, cy);
        EXPECT_FALSE(NearColour(tinted, kWindow));
        EXPECT_GT(tinted & 0xFF, 0x10u); // the desktop's blue over it
        SetDesktop(1280, 800);
        preview.ShowPreview(5, 1.0f, 100.0f, 50.0f); // 800 x 600
        SetDesktop(1920, 1080);
        EXPECT_FALSE(preview.IsTooLarge());
        EXPECT_TRUE(NearColour(DrawnAt(preview, cx, cy), kWindow));

        // Read anew at the next call.
        preview.ShowPreview(3, 1.0f, 100.0f, 50.0f);
        EXPECT_FALSE(preview.IsTooLarge());
        EXPECT_NEAR(preview.GetMiniatureWidth(), 160.0f, 0.01f);
    });
}

TEST_F(WindowSizeSelectorTest, WidthAndHeightAreDrawnInTheirDigitPlaces) {
    WithPreview([&](ConfigScreen::CWindowSizeSelector& preview) {
        preview.m_Alpha = 255;
        SetDesktop(1920, 1080);
        struct Case {
            int row;
            int place; // x of the digit cell
            uint32_t colour;
        };
        const Case cases[] = {
            {5, 41, kDesktop},        {5, 54, DigitColour(8)},  {5, 80, DigitColour(0)},
            {5, 108, DigitColour(6)}, {5, 134, DigitColour(0)}, {0, 41, DigitColour(1)},
            {0, 54, DigitColour(2)},  {3, 108, DigitColour(9)}, {3, 121, DigitColour(6)},
        };
        for (const Case& c : cases) {
            preview.ShowPreview(c.row, 1.0f, 100.0f, 50.0f);
            EXPECT_TRUE(NearColour(DrawnAt(preview, 100.0f + c.place + 4, 50.0f + 48 + 4), c.colour))
                << c.row << " at " << c.place;
        }
        EXPECT_TRUE(NearColour(DrawnAt(preview, 100.0f + 97, 50.0f + 52), 0xFFC0C000u)); // the separator
    });
}

} // namespace
} // namespace CorvelTest
