// One forum post on the headless device: the header pieces side by side in their colours, the body lines at
// their offsets with the picture among them, the appear fade, the scroll and its end, the reset and the draw
// at another window width. Positions come from the sizes the textures report and from a picture's solid
// colour, never from glyphs.
#include "game/story/BBSThreadTexture.h"

#include "engine/base/graphics3d/TextureText.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

using CorvelTest::kBlack;
using CorvelTest::kWhite;
// Covered matches this colour by exact equality, so it must differ from the black and white clears
// and from the ink of the header.
constexpr uint32_t kPictureColour = 0xFF30C060u;
constexpr int kWidth = 640;
constexpr int kHeight = 400;
// The sides differ, so a picture drawn with width and height swapped fails the box comparison.
constexpr int kPictureWidth = 40;
constexpr int kPictureHeight = 30;

// Right and bottom are one past the last pixel. The defaults are inverted on purpose: the first
// match replaces all four edges, and a box still at (640,400)-(0,0) means that no pixel matched.
struct Box {
    int left = kWidth, top = kHeight, right = 0, bottom = 0;
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Box; a
// failed comparison then prints the edges instead of raw bytes.
void PrintTo(const Box& box, std::ostream* out) {
    *out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

class BBSThreadTextureTest : public D3DTest {
protected:
    // The target must be opened at kWidth by kHeight, because Covered walks exactly that many
    // pixels of m_Target.
    void SetUp() override {
        D3DTest::SetUp();
        Open(kWidth, kHeight);
        m_PicturePath = WriteBmp(
            "pic", kPictureWidth, kPictureHeight,
            std::vector<uint32_t>(static_cast<size_t>(kPictureWidth * kPictureHeight), kPictureColour));
    }

    // The header parts are fixed, so a test varies only the body lines; an empty list gives a post
    // with a header alone.
    BBSPost Post(std::vector<BBSPostLine> lines) {
        BBSPost post{"Name", "id:blue", "date", std::move(lines), 0};
        return post;
    }
    // Leaves the drawn pixels in m_Target, replacing those of the frame before, so Covered must be
    // called before the next Frame. It has to return void, because a failed ASSERT_TRUE leaves by
    // a plain return.
    void Frame(CBBSThreadTexture& post, float scale, uint32_t clear = kWhite) {
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(clear);
        post.Draw(scale);
        Device()->EndScene();
        m_Target = ReadTarget();
    }
    // Where the target holds exactly the colour.
    Box Covered(uint32_t colour) const {
        Box box;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The target's own alpha is forced to opaque before the comparison, so the colour
                // passed in must have alpha 0xFF. Blended pixels, such as the soft edges of
                // glyphs, do not match and do not widen the box.
                if ((m_Target[static_cast<size_t>(y * kWidth + x)] | 0xFF000000u) == colour) {
                    // A single match at (3,4) gives (3,4)-(4,5).
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
                }
            }
        }
        return box;
    }
    static int WidthOf(ITexture& texture) {
        int width = 0, height = 0;
        texture.GetSize(&width, &height);
        return width;
    }
    // The size of the text rendered as the post renders it.
    static int TextWidth(const std::string& text) {
        // Font type and height are set before Create, which renders with them. They must stay
        // equal to what the post uses, or the width comparisons fail though the post is right.
        CTextureText reference;
        reference.GetFont().SetFontType(1);
        reference.GetFont().m_Height = 24;
        EXPECT_TRUE(reference.Create(text, 0, 2, 21, kPoolManaged));
        return WidthOf(reference);
    }
    // Takes the position before scaling and truncates each edge by itself. At 0.625 the picture at
    // (210,132) runs from 131.25 to 156.25 across and from 82.5 to 101.25 down, which gives
    // (131,82)-(156,101).
    Box PictureAt(float x, float y, float scale = 1.0f) const {
        return {static_cast<int>(x * scale), static_cast<int>(y * scale),
                static_cast<int>((x + kPictureWidth) * scale),
                static_cast<int>((y + kPictureHeight) * scale)};
    }

    std::string m_PicturePath;
    std::vector<uint32_t> m_Target;
};

TEST_F(BBSThreadTextureTest, TheHeaderReadsAsOneLineInBlackBlueAndBlack) {
    CBBSThreadTexture post;
    ASSERT_TRUE(post.Create(Post({})));
    // The separators belong to the outer pieces, so the blue piece holds the id and nothing else.
    const std::string pieces[3] = {"Name ： ", "id:blue", " ： date"};
    const uint32_t colours[3] = {kBlack, 0xFF0000FFu, kBlack};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(post.m_Header[n].IsCreated());
        EXPECT_EQ(post.m_Header[n].GetFormat(), 21);
        ASSERT_EQ(WidthOf(post.m_Header[n]), TextWidth(pieces[n]));
        // Every texel the text covers is in the piece's colour.
        int width = 0, height = 0, inked = 0;
        post.m_Header[n].GetSize(&width, &height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t texel = GetTexturePixel(x, y, &post.m_Header[n]);
                // Texels with zero alpha are outside the glyphs and their colour is not checked.
                // Partly covered ones must have the exact colour too, since the softness of an
                // edge is held in the alpha.
                if (texel >> 24 != 0) {
                    ++inked;
                    ASSERT_EQ(texel & 0xFFFFFFu, colours[n] & 0xFFFFFFu) << x << "," << y;
                }
            }
        }
        // Without this an empty texture would pass, as the loop would have compared nothing.
        EXPECT_GT(inked, 0);
    }
    EXPECT_EQ(post.m_LineCount, 0);
    EXPECT_EQ(post.m_PictureLine, -1);

    // Drawn opaque on white: the blue ink only between the two black pieces.
    post.m_X = 30.0f;
    post.m_Y = 40.0f;
    // A new post starts at alpha 0, so without this call the frame would stay white.
    post.ShowNow();
    Frame(post, 1.0f);
    const int w1 = WidthOf(post.m_Header[0]);
    const int w2 = WidthOf(post.m_Header[1]);
    const Box blue = Covered(0xFF0000FFu);
    // The second piece starts at x + w1 and the third at x + w1 + w2. The bounds are inequalities
    // because glyphs need not reach the edges of their textures.
    EXPECT_GE(blue.left, 30 + w1);
    EXPECT_LE(blue.right, 30 + w1 + w2);
    EXPECT_GE(blue.top, 40);
    const Box black = Covered(kBlack);
    EXPECT_LT(black.left, 30 + w1);
    EXPECT_GT(black.right, 30 + w1 + w2);
}

TEST_F(BBSThreadTextureTest, BodyLinesSitTwentySixPixelsApartWithThePictureInItsPlace) {
    CBBSThreadTexture post;
    // A link line is rendered like text. The picture line counts as a line but leaves its text
    // texture unmade, so m_PictureLine is what tells where the picture goes.
    ASSERT_TRUE(post.Create(Post({{"first", BBSPostLine::kText},
                                  {m_PicturePath, BBSPostLine::kPicture},
                                  {"last", BBSPostLine::kLink}})));
    EXPECT_EQ(post.m_LineCount, 3);
    EXPECT_EQ(post.m_PictureLine, 1);
    EXPECT_TRUE(post.m_Line[0].IsCreated());
    EXPECT_FALSE(post.m_Line[1].IsCreated());
    EXPECT_TRUE(post.m_Line[2].IsCreated());
    EXPECT_EQ(WidthOf(post.m_Line[2]), TextWidth("last"));
    EXPECT_EQ(GetTexturePixel(5, 5, &post.m_Picture), kPictureColour);
    post.m_X = 100.0f;
    post.m_Y = 60.0f;
    post.ShowNow();
    Frame(post, 1.0f);
    EXPECT_EQ(Covered(kPictureColour), PictureAt(150.0f, 60.0f + 52.0f));

    // A picture first, and more lines than the post has textures for: three are shown.
    CBBSThreadTexture other;
    // The fourth line is dropped and Create still succeeds.
    ASSERT_TRUE(other.Create(Post({{m_PicturePath, BBSPostLine::kPicture},
                                   {"a", BBSPostLine::kText},
                                   {"b", BBSPostLine::kText},
                                   {"c", BBSPostLine::kText}})));
    EXPECT_EQ(other.m_LineCount, 3);
    EXPECT_EQ(other.m_PictureLine, 0);
    other.m_X = 10.0f;
    other.m_Y = 10.0f;
    other.ShowNow();
    Frame(other, 1.0f);
    EXPECT_EQ(Covered(kPictureColour), PictureAt(60.0f, 36.0f));
}

TEST_F(BBSThreadTextureTest, APostFadesInOverFiveUpdatesUnlessShownAtOnce) {
    CBBSThreadTexture post;
    ASSERT_TRUE(post.Create(Post({{m_PicturePath, BBSPostLine::kPicture}})));
    EXPECT_EQ(post.m_AppearState, CBBSThreadTexture::kAppearing);
    // The value before the first update is recorded as well, so this list is one longer than the
    // list of states.
    std::vector<int32_t> alphas{post.m_AlphaCounter.GetValue()};
    std::vector<int32_t> states;
    for (int k = 0; k < 7; ++k) {
        post.Update();
        alphas.push_back(post.m_AlphaCounter.GetValue());
        states.push_back(post.m_AppearState);
    }
    EXPECT_EQ(alphas, (std::vector<int32_t>{0, 51, 102, 153, 204, 255, 255, 255}));
    // The fifth update brings the counter to 255 but leaves the state at 1; only the sixth, which
    // finds the counter at its end, changes it to 2.
    EXPECT_EQ(states, (std::vector<int32_t>{1, 1, 1, 1, 1, 2, 2}));

    // Drawn over black at its opacity.
    CBBSThreadTexture half;
    ASSERT_TRUE(half.Create(Post({{m_PicturePath, BBSPostLine::kPicture}})));
    half.Update();
    half.Update();
    Frame(half, 1.0f, kBlack);
    // The post is at the origin and its picture at (50,26), so this is the pixel ten in from the
    // picture's corner on both axes.
    const uint32_t seen = m_Target[static_cast<size_t>(26 + 10) * kWidth + 50 + 10];
    // Two updates give alpha 102, and green 192 * 102 / 255 is 76 over black; the 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(static_cast<int>(seen >> 8 & 0xFF), 0xC0 * 102 / 255, 2);
    half.ShowNow();
    EXPECT_EQ(half.m_AlphaCounter.GetValue(), 255);
    Frame(half, 1.0f, kBlack);
    EXPECT_EQ(Covered(kPictureColour), PictureAt(50.0f, 26.0f));
}

TEST_F(BBSThreadTextureTest, AScrollMovesThePostUpAndItsEndKeepsItThere) {
    CBBSThreadTexture post;
    ASSERT_TRUE(post.Create(Post({{m_PicturePath, BBSPostLine::kPicture}})));
    post.ShowNow();
    post.m_X = 100.0f;
    post.m_Y = 200.0f;
    // A scroll needs the counter, the amount and the state together: the counter gives the offset
    // for drawing, and the amount is what EndScroll takes off m_Y.
    post.m_ScrollCounter.Set(0, 108, 5);
    post.m_ScrollAmount = 108;
    post.m_ScrollState = CBBSThreadTexture::kScrolling;
    std::vector<int32_t> offsets{post.m_ScrollCounter.GetValue()};
    for (int k = 0; k < 5; ++k) {
        post.Update();
        offsets.push_back(post.m_ScrollCounter.GetValue());
        EXPECT_EQ(post.m_ScrollState, CBBSThreadTexture::kScrolling);
    }
    // Each value is 108 * k / 5 cut to a whole number, so 21.6 gives 21 and 86.4 gives 86.
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 21, 43, 64, 86, 108}));
    Frame(post, 1.0f);
    EXPECT_EQ(Covered(kPictureColour), PictureAt(150.0f, 226.0f - 108.0f));
    // The end is reported in two steps: the first update after the last offset sets kScrolled, and
    // the one after that raises m_ScrollFinished.
    post.Update();
    EXPECT_EQ(post.m_ScrollState, CBBSThreadTexture::kScrolled);
    EXPECT_EQ(post.m_ScrollFinished, 0);
    post.Update();
    EXPECT_EQ(post.m_ScrollFinished, 1);

    // The offset moves into the position, 200 - 108 = 92, and the counter goes back to 0. Both
    // must change together, or the picture would jump from 118, where the scroll left it.
    post.EndScroll();
    EXPECT_EQ(post.m_Y, 92.0f);
    EXPECT_EQ(post.m_ScrollCounter.GetValue(), 0);
    EXPECT_EQ(post.m_ScrollAmount, 0);
    EXPECT_EQ(post.m_ScrollState, CBBSThreadTexture::kIdle);
    EXPECT_EQ(post.m_ScrollFinished, 0);
    Frame(post, 1.0f);
    EXPECT_EQ(Covered(kPictureColour), PictureAt(150.0f, 118.0f));
}

TEST_F(BBSThreadTextureTest, AtAWindowWidthOf800EveryPieceIsDrawnAtFiveEighths) {
    CBBSThreadTexture post;
    ASSERT_TRUE(post.Create(Post({{"text", BBSPostLine::kText}, {m_PicturePath, BBSPostLine::kPicture}})));
    post.ShowNow();
    post.m_X = 160.0f;
    post.m_Y = 80.0f;
    Frame(post, 0.625f);
    // Positions are scaled along with sizes: 160 + 50 and 80 + 52 are multiplied by 0.625, not
    // only the picture's sides.
    EXPECT_EQ(Covered(kPictureColour), PictureAt(210.0f, 80.0f + 52.0f, 0.625f));
    const Box blue = Covered(0xFF0000FFu);
    const int w1 = WidthOf(post.m_Header[0]);
    // One pixel of slack on either side covers the rounding of the scaled edges.
    EXPECT_GE(blue.left, static_cast<int>((160 + w1) * 0.625f) - 1);
    EXPECT_LE(blue.right, static_cast<int>((160 + w1 + WidthOf(post.m_Header[1])) * 0.625f) + 1);
}

TEST_F(BBSThreadTextureTest, ResetEmptiesTheSlot) {
    CBBSThreadTexture post;
    EXPECT_EQ(post.m_PostsAbove, -1);
    ASSERT_TRUE(post.Create(Post({{"text", BBSPostLine::kText}, {m_PicturePath, BBSPostLine::kPicture}})));
    post.m_X = 5.0f;
    post.m_Y = 6.0f;
    post.m_PostsAbove = 2;
    post.m_ScrollCounter.Set(0, 27, 5);
    // Moves the counter off its start, so that the zero expected later can only come from Reset.
    post.m_ScrollCounter.Next();
    post.m_ScrollAmount = 27;
    post.m_ScrollState = CBBSThreadTexture::kScrolling;
    post.Reset();
    // The casts give the list a single element type, which the loop needs to deduce it from
    // textures of different classes.
    for (ITexture* piece :
         {static_cast<ITexture*>(&post.m_Header[0]), static_cast<ITexture*>(&post.m_Header[1]),
          static_cast<ITexture*>(&post.m_Header[2]), static_cast<ITexture*>(&post.m_Line[0]),
          static_cast<ITexture*>(&post.m_Picture)}) {
        EXPECT_FALSE(piece->IsCreated());
    }
    EXPECT_EQ(post.m_X, 0.0f);
    EXPECT_EQ(post.m_Y, 0.0f);
    EXPECT_EQ(post.m_LineCount, 0);
    EXPECT_EQ(post.m_PictureLine, -1);
    EXPECT_EQ(post.m_PostsAbove, -1);
    EXPECT_EQ(post.m_ScrollState, CBBSThreadTexture::kIdle);
    EXPECT_EQ(post.m_ScrollAmount, 0);
    EXPECT_EQ(post.m_ScrollCounter.GetValue(), 0);
    // A missing picture leaves the lines after it unmade and says so.
    CBBSThreadTexture broken;
    // The header is made before the body, and the body in order up to the first failure, so the
    // header exists although Create returns false.
    EXPECT_FALSE(
        broken.Create(Post({{"missing.bmp", BBSPostLine::kPicture}, {"after", BBSPostLine::kText}})));
    EXPECT_TRUE(broken.m_Header[2].IsCreated());
    EXPECT_FALSE(broken.m_Line[1].IsCreated());
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
