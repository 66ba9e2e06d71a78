// Comment lines on the headless device: the rendering, the scroll over a whole crossing for plain and
// delayed lines, the positions, the draws at the window widths and inside a clip rectangle, the placement
// request and the failed creation. Positions come from the sizes the textures report, never from glyphs.
#include "engine/gamelibrary/effects/CommentTexture.h"
#include "engine/gamelibrary/effects/CommentTexture_Delay.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/TextureText.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

namespace G3D = Base::Graphics::Graphics3D;

// The tests lay this one string out afresh and measure the result, so no expected position depends
// on how wide a particular font makes it.
const std::string kText = "コメント";
using CorvelTest::kBlack;
using CorvelTest::kBlue;
using CorvelTest::kYellow;
constexpr int kSize = 24;
// The target is far narrower than the 1280 units a line crosses, so the tests that look at pixels
// start their lines at x 300 or 200 instead of the usual 1290.
constexpr int kWidth = 320;
constexpr int kHeight = 120;

// A half-open rectangle that starts inside out, so the first covered pixel needs no special case:
// folding (5, 7) into a fresh box gives 5, 7, 6, 8.
struct Box {
    int left = kWidth, top = kHeight, right = 0, bottom = 0;
    // Checking one axis is enough, because each pixel folded in widens both axes together.
    bool Empty() const { return right <= left; }
};

class CommentTextureTest : public G3D::D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        // The size must match kWidth and kHeight, because At and Covered index the read-back
        // pixels with them.
        Open(kWidth, kHeight);
    }

    int Width(CCommentTexture& line) {
        int width = 0, height = 0;
        line.GetTexture().GetSize(&width, &height);
        return width;
    }
    // The texels the text covers, in texture coordinates.
    Box Opaque(CCommentTexture& line) {
        int width = 0, height = 0;
        line.GetTexture().GetSize(&width, &height);
        Box box;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The top byte is the alpha. Faint edge texels count too, so the box encloses the
                // soft rim of the glyphs and their shadow as well as the solid parts.
                if (G3D::GetTexturePixel(x, y, &line.GetTexture()) >> 24 != 0) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
                }
            }
        }
        return box;
    }
    template <typename Draw>
    void Frame(Draw draw) {
        // A failed assertion here leaves Frame but not the calling test, and m_Target then still
        // holds the previous frame.
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        draw();
        Device()->EndScene();
        m_Target = ReadTarget();
    }
    uint32_t At(int x, int y) const { return m_Target[static_cast<size_t>(y * kWidth + x)]; }
    // Finds what was drawn by its difference from the clear colour, so it suits only frames
    // cleared to black and would miss anything drawn in pure black.
    Box Covered() const {
        Box box;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (At(x, y) != kBlack) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
                }
            }
        }
        return box;
    }

    // Each Frame replaces these pixels, so a test that compares two frames has to copy the first
    // one before it draws the second.
    std::vector<uint32_t> m_Target;
};

TEST_F(CommentTextureTest, RendersInTheProportionalGothicOverItsShadow) {
    CCommentTexture line;
    ASSERT_TRUE(line.Create(kText, kYellow, kBlue, 0, kSize));
    G3D::CTextureText reference;
    // The reference is set up by hand with the font, height and colours the line is expected to
    // choose for itself. They are set before Create so that they are in place when the text is
    // rendered.
    reference.GetFont().SetFontType(1);
    reference.GetFont().m_Height = kSize;
    reference.SetTextColor(kYellow);
    reference.SetEdgeColor(kBlue);
    ASSERT_TRUE(reference.Create(kText, 1, 2, 21, G3D::kPoolManaged));
    int width = 0, height = 0, lineHeight = 0;
    reference.GetSize(&width, &height);
    line.GetTexture().GetSize(&width, &lineHeight);
    EXPECT_EQ(Width(line), width);
    EXPECT_EQ(lineHeight, height);
    EXPECT_EQ(line.GetTexture().GetFormat(), 21);
    // Equal textures alone would not show that an edge was drawn, since both could lack it. At
    // least one texel of the pure edge colour is therefore required.
    bool shadow = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t texel = G3D::GetTexturePixel(x, y, &line.GetTexture());
            ASSERT_EQ(texel, G3D::GetTexturePixel(x, y, &reference)) << x << "," << y;
            shadow = shadow || texel == kBlue;
        }
    }
    EXPECT_TRUE(shadow);
    EXPECT_TRUE(line.IsCreated());
    EXPECT_EQ(line.GetLane(), -1);
}

TEST_F(CommentTextureTest, CrossesItsWidthAndTheScreenIn360UpdatesAndFinishesOnThe361st) {
    CCommentTexture line;
    ASSERT_TRUE(line.Create(kText, kYellow, kBlue, 0, kSize));
    // Unset until the owner places it and it is drawn.
    EXPECT_EQ(line.GetStartX(), -9999);
    EXPECT_EQ(line.GetStartY(), -9999);
    EXPECT_EQ(line.GetDrawnX(), -9999);
    EXPECT_EQ(line.GetDrawnY(), -9999);
    line.SetPos(1290, 40);
    EXPECT_EQ(line.GetDrawnX(), -9999);

    // The line has to cover the screen's 1280 units plus its own width before its right edge has
    // moved as far as its left edge began.
    const int travel = Width(line) + 1280;
    for (int k = 0; k <= 360; ++k) {
        // The check comes before the update, so k is the number of updates made. The division
        // drops the fraction: a texture 100 wide travels 1380, which gives 3 after one update, 7
        // after two and 1380 after 360.
        ASSERT_EQ(line.GetScroll(), travel * k / 360) << k;
        ASSERT_FALSE(line.IsFinished()) << k;
        line.Update();
    }
    EXPECT_TRUE(line.IsFinished());
    // One more update after the end must not push the scroll beyond the full distance.
    line.Update();
    EXPECT_EQ(line.GetScroll(), travel);

    // Started at 1290, its right edge ends 10 pixels into the screen.
    Frame([&] { line.Draw(1.0f); });
    // A finished line still takes a drawn position. 1290 - (width + 1280) is 10 - width, which
    // puts the right edge at 10 whatever the width.
    EXPECT_EQ(line.GetDrawnX(), 1290 - travel);
    EXPECT_EQ(line.GetDrawnY(), 40);
    EXPECT_EQ(line.GetRight(), 10);
    EXPECT_EQ(line.GetStartX(), 1290);

    // Clearing puts the positions back to the unset value, so a reused line does not start from
    // its old place.
    line.Clear();
    EXPECT_FALSE(line.IsCreated());
    EXPECT_EQ(line.GetStartX(), -9999);
    EXPECT_EQ(line.GetDrawnY(), -9999);
}

TEST_F(CommentTextureTest, ADelayedLineHoldsStillForItsDelayThenCrosses) {
    constexpr int kDelay = 7;
    CCommentTexture_Delay line;
    ASSERT_TRUE(line.Create(kText, kYellow, kBlue, kDelay, 0, kSize));
    line.SetPos(1290, 80);
    const int travel = Width(line) + 1280;
    // The first seven updates only use up the delay. The scroll stays 0 and the line still reports
    // that it waits after the seventh.
    for (int k = 0; k < kDelay; ++k) {
        EXPECT_TRUE(line.IsWaiting()) << k;
        EXPECT_EQ(line.GetScroll(), 0) << k;
        line.Update();
    }
    // The update that ends the wait takes the first step.
    EXPECT_TRUE(line.IsWaiting());
    line.Update();
    EXPECT_FALSE(line.IsWaiting());
    // Counting starts at 1 because the eighth update has already taken a step. With the 360
    // updates here that makes 7 + 1 + 360 = 368, or kDelay + 361.
    for (int k = 1; k <= 360; ++k) {
        ASSERT_EQ(line.GetScroll(), travel * k / 360) << k;
        ASSERT_FALSE(line.IsFinished()) << k;
        line.Update();
    }
    // kDelay + 361 updates.
    EXPECT_TRUE(line.IsFinished());

    // Without a delay the class must keep the plain line's timing, so no update may be lost to a
    // wait of zero.
    CCommentTexture_Delay prompt;
    ASSERT_TRUE(prompt.Create(kText, kYellow, kBlue, 0, 0, kSize));
    EXPECT_FALSE(prompt.IsWaiting());
    for (int k = 0; k < 361; ++k) {
        ASSERT_FALSE(prompt.IsFinished()) << k;
        prompt.Update();
    }
    EXPECT_TRUE(prompt.IsFinished());
}

struct PlacementCase {
    int delay;
    // A y of -1 means that the owner gives no row.
    int y;
    // The flag after the owner's SetPos, and over the updates until the line moves and beyond.
    bool afterSetPos;
    // Read only when there is a delay, since the waiting loop does not run for a delay of 0.
    bool whileWaiting;
    bool moving;
};

class CommentPlacementTest : public CommentTextureTest,
                             public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(CommentPlacementTest, AsksForARowOnlyWhenItStartsWithoutOne) {
    const PlacementCase& c = GetParam();
    CCommentTexture_Delay line;
    ASSERT_TRUE(line.Create(kText, kYellow, kBlue, c.delay, 0, kSize));
    // Made without a row: a line that moves at once asks for one.
    EXPECT_EQ(line.IsNeedsPlacement(), c.delay == 0);
    line.SetPos(1290, c.y);
    EXPECT_EQ(line.IsNeedsPlacement(), c.afterSetPos);
    // Checked before each update, so every check falls within the wait, including the one just
    // after SetPos.
    for (int k = 0; k < c.delay; ++k) {
        EXPECT_EQ(line.IsNeedsPlacement(), c.whileWaiting) << k;
        line.Update();
    }
    // The first of these updates ends any wait. The check follows it because a delayed line
    // without a row starts asking in that very update.
    for (int k = 0; k < 20; ++k) {
        line.Update();
        EXPECT_EQ(line.IsNeedsPlacement(), c.moving) << k;
    }
    // The owner's row, and a later -1, end the request for good.
    line.SetPos(1290, 120);
    EXPECT_FALSE(line.IsNeedsPlacement());
    line.SetPos(1290, -1);
    line.Update();
    EXPECT_FALSE(line.IsNeedsPlacement());
}

INSTANTIATE_TEST_SUITE_P(Rows, CommentPlacementTest,
                         ::testing::Values(PlacementCase{0, 40, false, false, false},
                                           PlacementCase{0, -1, true, true, true},
                                           PlacementCase{5, 40, false, false, false},
                                           PlacementCase{5, -1, false, false, true}));

TEST_F(CommentTextureTest, DrawsAtItsDrawnPositionAtEachWindowWidth) {
    CCommentTexture line;
    ASSERT_TRUE(line.Create(kText, kYellow, kBlue, 0, kSize));
    line.SetPos(300, 50);
    // 36 of 360 updates make a tenth of the crossing: a texture 100 wide has scrolled 138 and
    // stands at 162, well inside the target.
    for (int k = 0; k < 36; ++k) {
        line.Update();
    }
    const int drawnX = 300 - line.GetScroll();
    const Box text = Opaque(line);
    ASSERT_FALSE(text.Empty());
    // The drawn position and right edge stay in unscaled units at each scale, and only the pixels
    // shrink. One pixel of tolerance absorbs the rounding of scaled edges.
    for (float s : {1.0f, 0.8f, 0.625f}) {
        Frame([&] { line.Draw(s); });
        EXPECT_EQ(line.GetDrawnX(), drawnX);
        EXPECT_EQ(line.GetDrawnY(), 50);
        EXPECT_EQ(line.GetRight(), drawnX + Width(line));
        const Box box = Covered();
        EXPECT_NEAR(box.left, (drawnX + text.left) * s, 1.0) << s;
        EXPECT_NEAR(box.top, (50 + text.top) * s, 1.0) << s;
        EXPECT_NEAR(box.right, (drawnX + text.right) * s, 1.0) << s;
        EXPECT_NEAR(box.bottom, (50 + text.bottom) * s, 1.0) << s;
    }
    // Unscaled, texel for texel where the text is solid.
    Frame([&] { line.Draw(1.0f); });
    int width = 0, height = 0;
    line.GetTexture().GetSize(&width, &height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t texel = G3D::GetTexturePixel(x, y, &line.GetTexture());
            // Partly transparent texels are blended with the black background, so only fully
            // opaque ones can be compared exactly.
            if (texel >> 24 == 255) {
                ASSERT_EQ(At(drawnX + x, 50 + y), texel) << x << "," << y;
            }
        }
    }
}

TEST_F(CommentTextureTest, TheClippedDrawShowsTheTextOnlyInsideTheRectangle) {
    CCommentTexture line;
    ASSERT_TRUE(line.Create(kText, kYellow, kBlue, 0, kSize));
    line.SetPos(200, 60);
    constexpr float kScale = 0.8f;
    Platform::Gpu::Matrix scaling;
    G3D::MatrixScaling(&scaling, kScale, kScale, 1.0f);
    Frame([&] { line.DrawClip(scaling, kScale, {0, 0, kWidth, kHeight}); });
    // Copied because the next Frame overwrites m_Target. The copy also serves as the expected
    // picture for the clipped draw below.
    const std::vector<uint32_t> whole = m_Target;
    // The whole-window clip draws as Draw does.
    Frame([&] { line.Draw(kScale); });
    EXPECT_EQ(m_Target, whole);

    const Box box = Covered();
    // Inset from the left, top and bottom of the covered box, so the rectangle really cuts text
    // away. Its right and bottom edges are exclusive, as the test of each pixel below assumes.
    const Base::Graphics::Graphics2D::RECT clip{box.left + 10, box.top + 4, box.left + 40, box.bottom - 4};
    Frame([&] { line.DrawClip(scaling, kScale, clip); });
    int inside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            // Inside the rectangle the pixels must equal the unclipped frame, which shows that
            // clipping cuts the text without moving or rescaling it.
            ASSERT_EQ(At(x, y), in ? whole[static_cast<size_t>(y * kWidth + x)] : kBlack) << x << "," << y;
            // Counts visible text within the rectangle, so that a draw showing nothing cannot
            // pass.
            inside += in && At(x, y) != kBlack ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(line.GetDrawnX(), 200);
    EXPECT_EQ(line.GetDrawnY(), 60);
}

TEST_F(CommentTextureTest, AFailedCreateLeavesTheLineReleasedAndSkipped) {
    CCommentTexture line;
    ASSERT_TRUE(line.Create(kText, kYellow, kBlue, 0, kSize));
    line.SetPos(1290, 40);
    line.Update();
    EXPECT_FALSE(line.Create("", kYellow, kBlue, 0, kSize));
    EXPECT_FALSE(line.IsCreated());
    EXPECT_EQ(line.GetStartX(), -9999);
    EXPECT_EQ(line.GetStartY(), -9999);
    // The scroll is compared with its value after the failure, so the test fixes that it stands
    // still without fixing what it is.
    const int scroll = line.GetScroll();
    // 400 updates exceed the 361 that finish a created line, so one that was still running would
    // be caught.
    for (int k = 0; k < 400; ++k) {
        line.Update();
    }
    EXPECT_EQ(line.GetScroll(), scroll);
    EXPECT_FALSE(line.IsFinished());

    CCommentTexture_Delay delayed;
    EXPECT_FALSE(delayed.Create("", kYellow, kBlue, 3, 0, kSize));
    EXPECT_FALSE(delayed.IsCreated());
    EXPECT_FALSE(delayed.IsNeedsPlacement());
    for (int k = 0; k < 400; ++k) {
        delayed.Update();
    }
    EXPECT_FALSE(delayed.IsFinished());
    // A failed line does not report waiting either, although its delay of 3 was never counted down
    // by a live line.
    EXPECT_FALSE(delayed.IsWaiting());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
