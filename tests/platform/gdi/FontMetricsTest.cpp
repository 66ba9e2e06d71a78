// Font metrics from fixed face designs: the cell by the height's sign, the width, the lines.
#include "platform/gdi/FontMetrics.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform::Gdi;

// The IPA gothic design: no leading, the cell is the em.
constexpr FaceDesign kNoLeading = {2048, 1802, 246, 1024, -246, 104, 858, 160};
// A design whose cell is 1.2 em.
constexpr FaceDesign kLeading = {1000, 900, 300, 400, -100, 50, 300, 50};

TEST(FontMetricsTest, HeightIsTheCellWhenPositiveAndTheEmWhenNegative) {
    struct Case {
        const FaceDesign* face;
        int32_t height;
        double pixelsPerEm;
        int32_t ascent, descent, internalLeading;
    };
    const Case cases[] = {
        {&kNoLeading, 24, 24, 21, 3, 0},  {&kNoLeading, -24, 24, 21, 3, 0}, {&kNoLeading, 12, 12, 10, 2, 0},
        {&kNoLeading, 0, 12, 10, 2, 0},   {&kLeading, 24, 20, 18, 6, 4},    {&kLeading, -20, 20, 18, 6, 4},
        {&kLeading, 11, 9.1666, 8, 3, 2},
    };
    for (const Case& c : cases) {
        const FontMetrics m = ComputeFontMetrics(*c.face, c.height, 0, false);
        EXPECT_NEAR(m.pixelsPerEmY, c.pixelsPerEm, 0.001) << c.height;
        EXPECT_EQ(m.pixelsPerEmX, m.pixelsPerEmY) << c.height;
        EXPECT_EQ(m.ascent, c.ascent) << c.height;
        EXPECT_EQ(m.descent, c.descent) << c.height;
        EXPECT_EQ(m.height, c.ascent + c.descent) << c.height;
        EXPECT_EQ(m.internalLeading, c.internalLeading) << c.height;
    }
}

TEST(FontMetricsTest, WidthIsTheAverageCharacterWidthWhateverItsSign) {
    EXPECT_DOUBLE_EQ(ComputeFontMetrics(kNoLeading, 24, 6, false).pixelsPerEmX, 12);
    EXPECT_DOUBLE_EQ(ComputeFontMetrics(kNoLeading, 24, -6, false).pixelsPerEmX, 12);
    EXPECT_EQ(ComputeFontMetrics(kNoLeading, 24, 6, false).averageWidth, 6);
    EXPECT_EQ(ComputeFontMetrics(kNoLeading, 24, 0, false).averageWidth, 12);
    // Without a stated average, half an em.
    FaceDesign unknown = kLeading;
    unknown.averageWidth = 0;
    EXPECT_DOUBLE_EQ(ComputeFontMetrics(unknown, -20, 5, false).pixelsPerEmX, 10);
}

TEST(FontMetricsTest, LinesStayInsideTheCell) {
    const FontMetrics m = ComputeFontMetrics(kNoLeading, 24, 0, false);
    // The design puts the underline 3 pixels down, on the cell's edge: it moves up into the last row.
    EXPECT_EQ(m.underlineThickness, 1);
    EXPECT_EQ(m.underlineOffset, 2);
    EXPECT_EQ(m.strikeoutOffset, 10);
    EXPECT_EQ(m.strikeoutThickness, 2);
    const FontMetrics roomy = ComputeFontMetrics(kLeading, -100, 0, false);
    EXPECT_EQ(roomy.underlineOffset, 10);
    EXPECT_EQ(roomy.underlineThickness, 5);
}

TEST(FontMetricsTest, SynthesisedBoldWidensByATwentyFourthOfTheEm) {
    EXPECT_DOUBLE_EQ(ComputeFontMetrics(kNoLeading, 48, 0, true).emboldenPixels, 2);
    EXPECT_DOUBLE_EQ(ComputeFontMetrics(kNoLeading, 48, 0, false).emboldenPixels, 0);
}

} // namespace
