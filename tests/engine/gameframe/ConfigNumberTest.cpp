// The glyph display of numbers on the headless device.
#include "engine/gameframe/ConfigNumber.h"

#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using CorvelTest::kBlack;

// Glyph d is cell d of a row of ten 4x4 cells, each in a colour of its own.
class ConfigNumberTest : public Base::Graphics::Graphics3D::D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(64, 48);
        std::vector<uint32_t> texels(40 * 4);
        for (size_t i = 0; i < texels.size(); ++i) {
            texels[i] = Colour(static_cast<int>((i % 40) / 4));
        }
        m_Sheet = WriteBmp("digits", 40, 4, texels);
    }
    static uint32_t Colour(int digit) { return 0xFF000000u | static_cast<uint32_t>(digit * 20 + 40) << 8; }
    // The display drawn by the calls onto black; the colour at (x, y).
    template <typename Calls>
    uint32_t DrawnAt(Calls calls, int x, int y) {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        calls();
        Device()->EndScene();
        return TargetPixel(x, y);
    }

    GameBase::CTexturePool m_Pool;
    std::string m_Sheet;
};

TEST_F(ConfigNumberTest, EachGlyphDrawsItsCellAndGlyphsOutsideTheSlotsDrawNothing) {
    CConfigNumber number(&m_Pool);
    for (int digit = 0; digit < 10; ++digit) {
        number.SetGlyph(digit, m_Sheet, 10, 1, digit, 0);
    }
    number.SetGlyph(11, "missing.bmp", 1, 1, 0, 0);
    number.SetGlyph(CConfigNumber::kGlyphCount, m_Sheet, 10, 1, 0, 0); // past the slots: ignored
    number.Load();
    for (int digit : {0, 3, 9}) {
        EXPECT_EQ(DrawnAt([&] { number.DrawGlyph(digit, 255, 8, 8); }, 9, 9), Colour(digit)) << digit;
    }
    // A negative value's digit, a place past the slots, a glyph never set and one whose picture is missing.
    for (int glyph : {-3, -1, CConfigNumber::kGlyphCount, 1000, 10, 11}) {
        EXPECT_EQ(DrawnAt([&] { number.DrawGlyph(glyph, 255, 8, 8); }, 9, 9), kBlack) << glyph;
    }
    // Transparent glyphs leave the screen as it was.
    EXPECT_EQ(DrawnAt([&] { number.DrawGlyph(5, 0, 8, 8); }, 9, 9), kBlack);
    number.Release();
    EXPECT_FALSE(number.IsGlyphLoaded(5));
    EXPECT_EQ(DrawnAt([&] { number.DrawGlyph(5, 255, 8, 8); }, 9, 9), kBlack);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
