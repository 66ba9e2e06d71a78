// The raster wobble on the headless device: each strip's shift against the sine table at several phases, read
// back from a picture whose columns have colours of their own; the phase's wrap; the odd last strip; the
// steady state; both fades frame by frame to their ends; Init and the wobble flag.
#include "game/story/RasterEffect.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/SinTable.h"
#include "game/app/ScreenDraw.h"
#include "tests/game/story/StoryEffectFixture.h"

#include <climits>
#include <memory>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::Base::Math::CSinTable;

constexpr int kWidth = 64;
// The picture is drawn this far right, so that a strip shifted left stays on the target.
constexpr int kLeft = 40;

// Column x of the striped picture: its own blue and green, opaque.
uint32_t Column(int x) {
    return 0xFF000000u | static_cast<uint32_t>(4 * x + 2) << 8 | static_cast<uint32_t>(250 - 3 * x);
}

int ExpectedShift(int y, int phase, int amplitude) {
    const float s = static_cast<float>(CSinTable::Get(static_cast<uint32_t>(y * 6 + phase) & 511)) / 65536.0f;
    return static_cast<int>(s * static_cast<float>(amplitude));
}

class RasterEffectTest : public StoryEffectTest {
protected:
    void SetUp() override {
        StoryEffectTest::SetUp();
        m_Raster = std::make_unique<CRasterEffect>();
    }
    void TearDown() override {
        m_Raster.reset();
        StoryEffectTest::TearDown();
    }
    void Load(int height) {
        WriteGamePicture(m_Folder, "obj/ripple", kWidth, height, [](int x, int) { return Column(x); });
        m_Raster->Init("obj\\ripple.bmp");
    }
    std::vector<EffectDraw> Draw(bool pixels = false) {
        Platform::Gpu::Matrix place;
        QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixTranslation(&place, kLeft, 0.0f, 0.0f);
        return Drawn([&] { m_Raster->Draw(place); }, pixels);
    }
    // The shift of row y read back: the picture's column 0, drawn at that alpha over black, is found where
    // the row starts.
    int ReadShift(int y, int alpha = 255) {
        const uint32_t first = Column(0);
        const uint32_t expected = Rgb(0, static_cast<int>((first >> 8 & 0xFF) * alpha / 255),
                                      static_cast<int>((first & 0xFF) * alpha / 255));
        for (int x = 0; x < kLeft + kWidth; ++x) {
            if (TargetPixelOfApp(x, y) != kBlack) {
                EXPECT_TRUE(NearColour(TargetPixelOfApp(x, y), expected)) << "row " << y;
                return x - kLeft;
            }
        }
        return 9999;
    }

    // The strips the draws hold: the picture is one tile here, and its strips one list of six corners each.
    static size_t Strips(const std::vector<EffectDraw>& draws) {
        size_t corners = 0;
        for (const EffectDraw& draw : draws) {
            corners += draw.vertices.size();
        }
        return corners / 6;
    }

    std::unique_ptr<CRasterEffect> m_Raster;
};

TEST_F(RasterEffectTest, EachStripIsShiftedByTheSineOfItsRowAndThePhase) {
    Load(16);
    for (int phase : {0, 37, 128, 300, 511, 512}) {
        m_Raster->m_Phase = phase;
        const std::vector<EffectDraw> draws = Draw();
        EXPECT_EQ(draws.size(), 1u) << "the strips drawn together";
        EXPECT_EQ(Strips(draws), 8u);
        for (int y = 0; y < 16; ++y) {
            EXPECT_EQ(ReadShift(y), ExpectedShift(y & ~1, phase, 20)) << "phase " << phase << " row " << y;
        }
    }
    // Row 0 at phase 0 stays; row 2 moves by trunc(20 x sin(2 pi x 12 / 512)) = 2.
    m_Raster->m_Phase = 0;
    Draw();
    EXPECT_EQ(ReadShift(0), 0);
    EXPECT_EQ(ReadShift(2), 2);
    EXPECT_TRUE(NearColour(TargetPixelOfApp(kLeft + 2 + 10, 2), Column(10)));
}

TEST_F(RasterEffectTest, ThePhaseWrapsAtBothEndsKeeping512) {
    struct Case {
        int speed;
        int phase;
        int after;
    };
    for (const Case& c : {Case{1, 511, 512}, Case{1, 512, 1}, Case{-1, 0, 511}, Case{-3, 1, 510},
                          Case{5, 510, 3}, Case{-1, 512, 511}}) {
        m_Raster->m_Speed = c.speed;
        m_Raster->m_Phase = c.phase;
        m_Raster->Update();
        EXPECT_EQ(m_Raster->m_Phase, c.after) << c.speed << " from " << c.phase;
    }
}

TEST_F(RasterEffectTest, AnOddHeightDrawsItsLastStripTwoRowsHighReachingPastThePicture) {
    Load(5);
    m_Raster->m_Phase = 40;
    const std::vector<EffectDraw> draws = Draw();
    ASSERT_EQ(Strips(draws), 3u);
    EXPECT_EQ(ReadShift(4), ExpectedShift(4, 40, 20));
    // The row past the picture shows the tile's padding, a copy of the last row, shifted with it.
    EXPECT_EQ(ReadShift(5), ExpectedShift(4, 40, 20));
    EXPECT_EQ(ReadShift(6), 9999);
}

TEST_F(RasterEffectTest, TheSteadyStateRipplesOpaqueAtTwentyWithTheCountersStill) {
    Load(8);
    EXPECT_EQ(m_Raster->m_State, CRasterEffect::kSteady);
    for (int n = 0; n < 50; ++n) {
        m_Raster->Update();
    }
    EXPECT_EQ(m_Raster->m_Phase, 50);
    EXPECT_EQ(m_Raster->m_AlphaCounter.GetStep(), 0);
    EXPECT_EQ(m_Raster->m_AmplitudeCounter.GetStep(), 0);
    const std::vector<EffectDraw> draws = Draw();
    ASSERT_EQ(Strips(draws), 4u);
    for (const EffectDraw& draw : draws) {
        for (const auto& corner : draw.vertices) {
            EXPECT_EQ(corner.color, 0xFFFFFFFFu);
        }
    }
    for (int y = 0; y < 8; y += 2) {
        EXPECT_EQ(ReadShift(y), ExpectedShift(y, 50, 20));
    }
}

TEST_F(RasterEffectTest, TheFadeInCalmsTheRippleFrameByFrameThenDrawsThePictureWhole) {
    Load(8);
    m_Raster->m_State = CRasterEffect::kFadingIn;
    for (int n = 1; n <= 300; ++n) {
        m_Raster->Update();
        ASSERT_EQ(m_Raster->m_AlphaCounter.GetStep(), n);
        ASSERT_EQ(m_Raster->m_AmplitudeCounter.GetStep(), n);
        ASSERT_EQ(m_Raster->m_State, CRasterEffect::kFadingIn);
        ASSERT_EQ(m_Raster->m_Wobble, 1);
        if (n == 150) {
            const int32_t alpha = m_Raster->m_AlphaCounter.GetValue();
            const int32_t amplitude = m_Raster->m_AmplitudeCounter.GetValue();
            EXPECT_EQ(alpha, 127);
            EXPECT_EQ(amplitude, 10);
            const std::vector<EffectDraw> draws = Draw();
            ASSERT_EQ(Strips(draws), 4u);
            EXPECT_EQ(draws[0].vertices.at(0).color, static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu);
            EXPECT_EQ(ReadShift(6, alpha), ExpectedShift(6, 150, amplitude));
        }
    }
    EXPECT_EQ(m_Raster->m_AlphaCounter.GetValue(), 255);
    EXPECT_EQ(m_Raster->m_AmplitudeCounter.GetValue(), 0);
    m_Raster->Update();
    EXPECT_EQ(m_Raster->m_State, CRasterEffect::kShown);
    EXPECT_EQ(m_Raster->m_Wobble, 0);
    m_Raster->m_Phase = 100;
    const std::vector<EffectDraw> draws = Draw();
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws.at(0).vertices.at(0).color, 0xFFFFFFFFu);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(ReadShift(y), 0);
    }
    m_Raster->Update();
    EXPECT_EQ(m_Raster->m_State, CRasterEffect::kShown);
}

TEST_F(RasterEffectTest, TheFadeOutStirsTheRippleFrameByFrameThenLeavesNothingVisible) {
    Load(8);
    m_Raster->m_Wobble = 0;
    m_Raster->FadeOut();
    EXPECT_EQ(m_Raster->m_Wobble, 1);
    EXPECT_EQ(m_Raster->m_State, CRasterEffect::kFadingOut);
    for (int n = 1; n <= 120; ++n) {
        m_Raster->Update();
        ASSERT_EQ(m_Raster->m_AlphaCounter.GetValue(), 255 - 255 * n / 120);
        ASSERT_EQ(m_Raster->m_AmplitudeCounter.GetValue(), 20 * n / 120);
    }
    EXPECT_EQ(m_Raster->m_State, CRasterEffect::kFadingOut);
    m_Raster->Update();
    EXPECT_EQ(m_Raster->m_State, CRasterEffect::kGone);
    EXPECT_EQ(m_Raster->m_Wobble, 0);
    const std::vector<EffectDraw> draws = Draw();
    EXPECT_EQ(draws.size(), 1u);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(ReadShift(y), 9999) << "row " << y << " is invisible";
    }
}

TEST_F(RasterEffectTest, InitResetsTheRippleButLeavesTheWobbleFlag) {
    Load(8);
    m_Raster->m_Wobble = 0;
    m_Raster->m_Speed = 3;
    m_Raster->m_Phase = 77;
    m_Raster->m_Amplitude = 5;
    m_Raster->m_State = CRasterEffect::kShown;
    m_Raster->Init("obj\\ripple.bmp");
    EXPECT_EQ(m_Raster->m_Wobble, 0);
    EXPECT_EQ(m_Raster->m_Speed, 1);
    EXPECT_EQ(m_Raster->m_RowFactor, 6);
    EXPECT_EQ(m_Raster->m_Amplitude, 20);
    EXPECT_EQ(m_Raster->m_Phase, 0);
    EXPECT_EQ(m_Raster->m_State, CRasterEffect::kSteady);
    EXPECT_EQ(m_Raster->m_AlphaCounter.GetValue(), 0);
    EXPECT_EQ(m_Raster->m_AmplitudeCounter.GetValue(), 20);
    // The staff roll's way of keeping a picture hidden: no wobble, the alpha counter at 0.
    m_Raster->m_AlphaCounter.Set(0, 0, 0);
    Draw();
    EXPECT_EQ(ReadShift(0), 9999);
    // A missing picture draws nothing.
    m_Raster->Init("obj\\missing.bmp");
    EXPECT_TRUE(Draw().empty());
}

// The background around a hidden rectangle and the ripple without the strips wholly inside it, with an opaque
// cover drawn over it next, give the frame that drawing them whole gives: for the rectangle the cover fills
// exactly, and for one a pixel inside it on each side.
TEST_F(RasterEffectTest, WhatAHiddenRectangleLeavesOutTheCoverDrawnNextMakesUp) {
    Load(40);
    WriteGamePicture(m_Folder, "obj/back", 200, 60, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(4 * y) << 8 | 0x40u;
    });
    WriteGamePicture(m_Folder, "obj/cover", 160, 20, 0xFF80C020u);
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti back, cover;
    ASSERT_TRUE(LoadScreenPicture(&back, "obj\\back.bmp"));
    ASSERT_TRUE(LoadScreenPicture(&cover, "obj\\cover.bmp"));
    const Platform::Gpu::Matrix screen = ScreenScaling(1.0f);
    Platform::Gpu::Matrix place;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixTranslation(&place, kLeft, 0.0f, 0.0f);
    m_Raster->m_Phase = 77;
    const auto frame = [&](const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT* hidden) {
        return Drawn(
            [&] {
                if (hidden != nullptr) {
                    DrawPictureAround(back, screen, 0.0f, 0.0f, 0xFFFFFFFFu, *hidden);
                } else {
                    DrawPictureAt(back, screen, 0.0f, 0.0f, 0xFFFFFFFFu);
                }
                m_Raster->Draw(place, hidden);
                DrawPictureAt(cover, screen, 0.0f, 8.0f, 0xFFFFFFFFu);
            },
            true);
    };
    const std::vector<EffectDraw> whole = frame(nullptr);
    ASSERT_FALSE(whole.empty());
    // The cover fills rows 8 to 27 from the left edge to column 159.
    for (const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT& hidden :
         {QuonGameSDK4th::Base::Graphics::Graphics2D::RECT{INT32_MIN, 8, 160, 28},
          QuonGameSDK4th::Base::Graphics::Graphics2D::RECT{INT32_MIN, 9, 159, 27}}) {
        SCOPED_TRACE(hidden.top);
        const std::vector<EffectDraw> around = frame(&hidden);
        ASSERT_FALSE(around.empty());
        EXPECT_EQ(around.back().after, whole.back().after);
        size_t wholeCorners = 0, aroundCorners = 0;
        for (const EffectDraw& draw : whole) {
            wholeCorners += draw.vertices.size();
        }
        for (const EffectDraw& draw : around) {
            aroundCorners += draw.vertices.size();
        }
        EXPECT_LT(aroundCorners, wholeCorners);
    }
}

// The background drawn around what the ripple covers, then the ripple, gives the frame of both drawn whole,
// whatever the phase, in the steady ripple, at the end of a fade-in and without the wobble; a ripple fading
// through a lower alpha covers nothing.
TEST_F(RasterEffectTest, TheBackgroundAroundTheRipplesCoverMakesTheWholeFrame) {
    Load(40);
    WriteGamePicture(m_Folder, "obj/back", 200, 60, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(4 * y) << 8 | 0x40u;
    });
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti back;
    ASSERT_TRUE(LoadScreenPicture(&back, "obj\\back.bmp"));
    const Platform::Gpu::Matrix screen = ScreenScaling(0.8f);
    const Platform::Gpu::Matrix place = MatrixAt(screen, kLeft, 3.0f);
    const auto frame = [&](bool around) {
        return Drawn(
            [&] {
                QuonGameSDK4th::Base::Graphics::Graphics2D::RECT covered;
                if (around) {
                    ASSERT_TRUE(m_Raster->OpaqueCover(place, &covered));
                    DrawPictureAround(back, screen, 0.0f, 0.0f, 0xFFFFFFFFu, covered);
                } else {
                    DrawPictureAt(back, screen, 0.0f, 0.0f, 0xFFFFFFFFu);
                }
                m_Raster->Draw(place);
            },
            true);
    };
    struct Case {
        const char* name;
        int32_t state;
        uint8_t wobble;
        int32_t amplitude;
    };
    for (const Case& c :
         {Case{"steady", CRasterEffect::kSteady, 1, 20}, Case{"steady, calm", CRasterEffect::kSteady, 1, 0},
          Case{"faded in", CRasterEffect::kFadingIn, 1, 7}, Case{"shown", CRasterEffect::kShown, 0, 20}}) {
        SCOPED_TRACE(c.name);
        m_Raster->m_State = c.state;
        m_Raster->m_Wobble = c.wobble;
        m_Raster->m_Amplitude = c.amplitude;
        m_Raster->m_AlphaCounter.Set(255, 255, 0);
        m_Raster->m_AmplitudeCounter.Set(c.amplitude, c.amplitude, 0);
        for (int phase : {0, 100, 300}) {
            m_Raster->m_Phase = phase;
            const std::vector<EffectDraw> whole = frame(false), around = frame(true);
            ASSERT_FALSE(whole.empty());
            ASSERT_FALSE(around.empty());
            EXPECT_EQ(around.back().after, whole.back().after) << "phase " << phase;
        }
    }
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT covered;
    m_Raster->m_State = CRasterEffect::kFadingOut;
    m_Raster->m_Wobble = 1;
    m_Raster->m_AlphaCounter.Set(254, 254, 0);
    EXPECT_FALSE(m_Raster->OpaqueCover(place, &covered));
}

// A picture opaque in its first row of tiles, scaled and placed off the pixel grid: the front behind it drawn
// in the bands around the rectangle its opaque rows cover, then the picture, gives the frame of the front
// drawn whole; turned, it covers nothing that can be told.
TEST_F(RasterEffectTest, ThePixelsAnOpaqueCoverHidesAreLaidOverWhateverLiesUnder) {
    WriteGamePicture(m_Folder, "obj/front", 300, 260, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(x & 255) << 8 | static_cast<uint32_t>(y & 255);
    });
    WriteGamePicture(m_Folder, "obj/cover", 180, 160, [](int x, int y) {
        return y < 128 ? 0xFF000000u | static_cast<uint32_t>(x) << 16 : 0x80FF00FFu;
    });
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti front, cover;
    ASSERT_TRUE(LoadScreenPicture(&front, "obj\\front.bmp"));
    ASSERT_TRUE(LoadScreenPicture(&cover, "obj\\cover.bmp"));
    ASSERT_EQ(OpaqueTopRows(cover), 128);
    const Platform::Gpu::Matrix screen = ScreenScaling(0.7f);
    const Platform::Gpu::Matrix placed = MatrixAt(screen, 31.3f, 17.6f);
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT hidden;
    ASSERT_TRUE(OpaqueCover(placed, 180, 128, &hidden));
    const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT target{0, 0, kTargetWidth, 600};
    const auto frame = [&](bool around) {
        return Drawn(
            [&] {
                const Platform::Gpu::Matrix at = MatrixAt(screen, 0.0f, 0.0f);
                if (around) {
                    ForEachBandAround(target, hidden,
                                      [&](const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT& band) {
                                          front.DrawMatrixClip(&at, 0.0f, 0.0f, band, 0xFFFFFFFFu);
                                      });
                } else {
                    front.DrawMatrix(&at, 0.0f, 0.0f, 0xFFFFFFFFu);
                }
                cover.DrawMatrix(&placed, 0.0f, 0.0f, 0xFFFFFFFFu);
            },
            true);
    };
    const std::vector<EffectDraw> whole = frame(false), around = frame(true);
    ASSERT_FALSE(whole.empty());
    ASSERT_FALSE(around.empty());
    EXPECT_EQ(around.back().after, whole.back().after);
    Platform::Gpu::Matrix turned;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixRotation(&turned, 0.0f, 0.0f, 0.1f);
    EXPECT_FALSE(OpaqueCover(turned, 180, 128, &hidden));
}

} // namespace
} // namespace CorvelTest
