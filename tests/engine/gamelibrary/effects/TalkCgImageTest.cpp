// The standard picture layer on the headless device: where each window type puts it, its transforms,
// opacity, blend modes, shake, display states, wave, blur and thumbnail, and what loading keeps.
#include "engine/gamelibrary/effects/TalkCgImage.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexturePool.h"
#include "tests/engine/gamebase/CoordinateTexels.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using GameBase::Coordinates;
using GameBase::Texel;

// Reaches what only the layer itself sees.
class CProbeImage : public CTalkCgImage {
public:
    int32_t WavePhase() const { return m_WavePhase; }
};

// 32 x 16 in quadrants: red, green over blue, white.
std::vector<uint32_t> Quadrants() {
    std::vector<uint32_t> texels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Each quadrant is 16 by 8 texels, so with the picture's corner at (80, 40) the
            // quadrant centres fall on (88, 44), (104, 44), (88, 52) and (104, 52), the points the
            // tests below sample.
            texels.push_back(y < 8 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kWhite));
        }
    }
    return texels;
}

// A shift of 16 picks red, 8 green and 0 blue from a 0xAARRGGBB pixel; the shift binds tighter
// than the mask.
uint32_t Channel(uint32_t pixel, int shift) {
    return pixel >> shift & 0xFF;
}

// Holds the picture and the measuring that the tests share. A test that opens a second layer first
// resets m_Layer and then m_Manager, because the layer borrows its picture from the manager's
// pool.
class TalkCgImageTest : public LayerDeviceTest {
protected:
    // The quadrant picture "quad.bmp", shown at (80, 40).
    CProbeImage* Shown(int windowType, bool screenEffects = true) {
        CProbeImage* layer = OpenWith<CProbeImage>(windowType, screenEffects);
        WriteBmp("quad", 32, 16, Quadrants());
        EXPECT_TRUE(layer->Load("quad.bmp"));
        // The place is set after the load, since Load puts the position back to (0, 0). ShowNow
        // skips the show motion, so the next frame already has the whole picture.
        layer->SetPos(80, 40);
        layer->ShowNow();
        return layer;
    }

    // The rectangle of non-black pixels.
    Base::Math::Rect Covered() const {
        // The box starts inside out, so the first lit pixel sets all four sides. Right and bottom
        // are exclusive: a single pixel at (5, 6) gives {5, 6, 6, 7}. An all-black target returns
        // the inside-out box unchanged.
        Base::Math::Rect box{kWidth, kHeight, 0, 0};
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
};

// A window type with the scale it draws at, measured against 1280 wide: 0.8 stands for 1024 and
// 0.625 for 800.
struct WindowType {
    int type;
    float ratio;
};

class TalkCgImagePlacementTest : public TalkCgImageTest, public ::testing::WithParamInterface<WindowType> {};

TEST_P(TalkCgImagePlacementTest, PlacesTheShownPictureAtTheWindowsScale) {
    const float f = GetParam().ratio;
    Shown(GetParam().type);
    Frame();
    // The near edges are cut down and the far edges rounded up to whole pixels. At 0.8 the picture
    // runs from (64, 32) to 89.6 and 44.8, so x1 is 90 and y1 is 45; at 0.625 it is exactly 50..70
    // by 25..35.
    const int x0 = static_cast<int>(80 * f), y0 = static_cast<int>(40 * f);
    const int x1 = static_cast<int>(std::ceil(112 * f)), y1 = static_cast<int>(std::ceil(56 * f));
    // One black pixel just outside each side, taken level with the picture, pins that edge; the
    // two corner pixels after them prove that the picture reaches it.
    EXPECT_EQ(At(x0 - 1, y0 + 2), kBlack);
    EXPECT_EQ(At(x0 + 2, y0 - 1), kBlack);
    EXPECT_EQ(At(x1, y1 - 2), kBlack);
    EXPECT_EQ(At(x1 - 2, y1), kBlack);
    EXPECT_EQ(At(x0, y0), kRed);
    EXPECT_EQ(At(x1 - 1, y1 - 1), kWhite);
    EXPECT_EQ(At(static_cast<int>(88 * f), static_cast<int>(44 * f)), kRed);
    EXPECT_EQ(At(static_cast<int>(104 * f), static_cast<int>(44 * f)), kGreen);
    EXPECT_EQ(At(static_cast<int>(88 * f), static_cast<int>(52 * f)), kBlue);
    EXPECT_EQ(At(static_cast<int>(104 * f), static_cast<int>(52 * f)), kWhite);
}

// Types ten apart share a ratio and must place the picture alike.
INSTANTIATE_TEST_SUITE_P(WindowTypes, TalkCgImagePlacementTest,
                         ::testing::Values(WindowType{0, 1.0f}, WindowType{1, 0.8f}, WindowType{2, 0.625f},
                                           WindowType{10, 1.0f}, WindowType{11, 0.8f},
                                           WindowType{12, 0.625f}));

// Comparing each texel, and not just the corners, catches a shift by half a pixel or a linear
// filter, either of which would blend neighbouring texels.
TEST_F(TalkCgImageTest, UntransformedAt1280WideIsTexelForTexel) {
    for (int type : {0, 10}) {
        CProbeImage* layer = OpenWith<CProbeImage>(type);
        WriteBmp("coords", 32, 16, Coordinates(32, 16));
        ASSERT_TRUE(layer->Load("coords.bmp"));
        layer->SetPos(80, 40);
        layer->ShowNow();
        Frame();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(At(80 + x, 40 + y), Texel(x, y)) << "type " << type << " texel " << x << "," << y;
            }
        }
        // The layer has to go before its manager, and both before the next window type is opened.
        m_Layer.reset();
        m_Manager.reset();
    }
}

TEST_F(TalkCgImageTest, TurnsAndScalesAboutTheirCentresInWindowPixels) {
    // A half turn about the picture's centre flips it in place, at 1280 and at 800 wide.
    for (const WindowType& window : {WindowType{0, 1.0f}, WindowType{2, 0.625f}}) {
        const float f = window.ratio;
        // 256 is half of a 512-step turn. The centre counts from the picture's own corner in
        // unscaled picture pixels, so (16, 8) is (96, 48) at 1280 wide and (60, 30) at 800. White
        // from the lower right then shows at the upper left.
        Shown(window.type)->SetRotate(256, 16, 8);
        Frame();
        EXPECT_EQ(At(static_cast<int>(88 * f), static_cast<int>(44 * f)), kWhite) << window.type;
        EXPECT_EQ(At(static_cast<int>(104 * f), static_cast<int>(52 * f)), kRed) << window.type;
        EXPECT_EQ(At(static_cast<int>(80 * f) - 1, static_cast<int>(48 * f)), kBlack) << window.type;
        m_Layer.reset();
        m_Manager.reset();
    }
    // Twice as wide and half as high about (16, 8): the picture spans (64, 44) to (128, 52).
    Shown(0)->SetScale(2.0f, 0.5f, 16, 8);
    Frame();
    EXPECT_EQ(At(64, 44), kRed);
    EXPECT_EQ(At(127, 51), kWhite);
    EXPECT_EQ(At(112, 45), kGreen);
    EXPECT_EQ(At(63, 48), kBlack);
    EXPECT_EQ(At(128, 48), kBlack);
    EXPECT_EQ(At(96, 43), kBlack);
    EXPECT_EQ(At(96, 52), kBlack);
}

TEST_F(TalkCgImageTest, AnExtraMatrixOfZerosIsTheIdentity) {
    CProbeImage* layer = Shown(0);
    Frame();
    const std::vector<uint32_t> plain = m_Target;
    // The layer swaps this matrix for the identity when it is set, as GetMatrix shows below. Used
    // as it is, a matrix of zeros would collapse the picture to a point.
    layer->SetMatrix(Platform::Gpu::Matrix());
    Frame();
    EXPECT_EQ(m_Target, plain);
    Platform::Gpu::Matrix kept;
    layer->GetMatrix(&kept);
    EXPECT_EQ(kept(0, 0), 1.0f);
    EXPECT_EQ(kept(3, 3), 1.0f);

    // Applied after scale and turn, in window pixels.
    Platform::Gpu::Matrix shift;
    // The picture's corner moves from (80, 40) to (90, 43); the pixels directly left of it and
    // above it must be black.
    Base::Graphics::Graphics3D::MatrixTranslation(&shift, 10.0f, 3.0f, 0.0f);
    layer->SetMatrix(shift);
    Frame();
    EXPECT_EQ(At(90, 43), kRed);
    EXPECT_EQ(At(89, 43), kBlack);
    EXPECT_EQ(At(90, 42), kBlack);
}

TEST_F(TalkCgImageTest, ClampsAlphaAndBlur) {
    CProbeImage* layer = OpenWith<CProbeImage>(0);
    // Both setters hold values to 0..255. 256 is the case that matters most: kept in a byte it
    // would wrap to 0 and turn an opaque picture invisible.
    for (auto [set, got] : {std::pair{300, 255}, {-5, 0}, {256, 255}, {128, 128}}) {
        layer->SetAlpha(set);
        layer->SetBlur(set);
        EXPECT_EQ(layer->GetAlpha(), got);
        EXPECT_EQ(layer->GetBlur(), got);
    }
}

TEST_F(TalkCgImageTest, DrawsAtItsAlphaTimesTheOpacityFactor) {
    CProbeImage* layer = Shown(0);
    layer->SetAlpha(128);
    // The factor is a second opacity beside the alpha and is multiplied in at draw time, so
    // GetAlpha still returns the 128 that was set.
    layer->m_OpacityFactor = 128;
    Frame();
    // 128 x 128 / 255 = 64.
    EXPECT_NEAR(Channel(At(88, 44), 16), 64u, 1u);
    EXPECT_EQ(Channel(At(88, 44), 8), 0u);
    EXPECT_EQ(layer->GetAlpha(), 128);
}

TEST_F(TalkCgImageTest, BlendsByItsModeAndDrawsNothingInAnUnknownOne) {
    CProbeImage* layer = Shown(0);
    constexpr uint32_t kGrey = 0xFF808080u;
    // Red over grey 0x80 by channel: mode 0 replaces it; mode 1 adds, with red stopping at 0xFF
    // and the others staying 0x80; mode 2 subtracts, taking red to 0 and leaving the others; mode
    // 3 leaves the background. The setter accepts the unknown mode and the getter returns it.
    const std::pair<int, uint32_t> modes[] = {{0, kRed}, {1, 0xFFFF8080u}, {2, 0xFF008080u}, {3, kGrey}};
    for (auto [mode, red] : modes) {
        layer->SetBlendMode(mode);
        Frame(kGrey);
        EXPECT_EQ(At(88, 44), red) << "mode " << mode;
        EXPECT_EQ(layer->GetBlendMode(), mode);
    }
}

TEST_F(TalkCgImageTest, ShakesOnlyWithScreenEffectsOn) {
    for (bool effects : {true, false}) {
        CProbeImage* layer = Shown(2, effects);
        layer->SetShakeOffset(8, 4);
        Frame();
        // (80 + 8) x 0.625 = 55 with the shake, 50 without.
        const int left = effects ? 55 : 50;
        // Row 29 is inside the picture either way: its top is at 27.5 with the shake and at 25
        // without, so only the left edge decides the result.
        EXPECT_EQ(At(left, 29), kRed) << effects;
        EXPECT_EQ(At(left - 1, 29), kBlack) << effects;
        Base::Math::Point offset;
        // The offset can be read back even with screen effects off; the switch affects the draw,
        // not the stored value.
        EXPECT_EQ(layer->GetShakeOffset(&offset).x, 8);
        EXPECT_EQ(offset.y, 4);
        m_Layer.reset();
        m_Manager.reset();
    }
}

TEST_F(TalkCgImageTest, ShowsAndHidesThroughItsMotions) {
    CProbeImage* layer = OpenWith<CProbeImage>(0);
    WriteBmp("quad", 32, 16, Quadrants());
    ASSERT_TRUE(layer->Load("quad.bmp"));
    layer->SetPos(80, 40);
    // The motions are set after Load, because ones made earlier do not draw the new picture; the
    // next test shows that.
    layer->SetShowMotion(1, 4);
    layer->SetHideMotion(1, 4);
    // A loaded picture starts hidden and draws nothing until it is shown.
    Frame();
    EXPECT_TRUE(IsBlank());

    layer->StartShowMotion();
    layer->Update();
    layer->Update();
    EXPECT_EQ(layer->GetDisplayState(), CTalkCgImage::kShowing);
    Frame();
    // Halfway through the fade, red over black must be strictly between nothing and full.
    EXPECT_GT(Channel(At(88, 44), 16), 0u);
    EXPECT_LT(Channel(At(88, 44), 16), 255u);
    // The loop is bounded so that a motion that never ends fails the check below instead of
    // hanging. It leaves open the exact update on which the state changes.
    for (int i = 0; i < 4 && layer->GetDisplayState() == CTalkCgImage::kShowing; ++i) {
        layer->Update();
    }
    EXPECT_EQ(layer->GetDisplayState(), CTalkCgImage::kShown);
    Frame();
    EXPECT_EQ(At(88, 44), kRed);

    layer->StartHideMotion();
    layer->Update();
    layer->Update();
    EXPECT_EQ(layer->GetDisplayState(), CTalkCgImage::kHiding);
    Frame();
    EXPECT_GT(Channel(At(88, 44), 16), 0u);
    EXPECT_LT(Channel(At(88, 44), 16), 255u);
    for (int i = 0; i < 4 && layer->GetDisplayState() == CTalkCgImage::kHiding; ++i) {
        layer->Update();
    }
    EXPECT_EQ(layer->GetDisplayState(), CTalkCgImage::kHidden);
    Frame();
    EXPECT_TRUE(IsBlank());
    // Stage 0 is left on point filtering (1), even after a frame that draws nothing.
    EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, 1u);
    EXPECT_EQ(Device()->GetStateCache().stages[0].magFilter, 1u);
}

TEST_F(TalkCgImageTest, MotionsMadeBeforeALoadDoNotDrawTheNewPicture) {
    CProbeImage* layer = OpenWith<CProbeImage>(0);
    WriteBmp("quad", 32, 16, Quadrants());
    // This motion is made while the layer has no picture. While it plays, the later picture stays
    // invisible; once its four updates are over, the shown state draws the picture by itself.
    layer->SetShowMotion(1, 4);
    ASSERT_TRUE(layer->Load("quad.bmp"));
    layer->StartShowMotion();
    layer->Update();
    Frame();
    EXPECT_TRUE(IsBlank());
    layer->Update();
    layer->Update();
    layer->Update();
    layer->Update();
    Frame();
    // No position was set after the load, so the picture lies at (0, 0) and (8, 4) is the centre
    // of its red quadrant.
    EXPECT_EQ(At(8, 4), kRed);
}

TEST_F(TalkCgImageTest, ATransformedShowingMotionFiltersLinearlyAndStageZeroGoesBackToPoint) {
    // Kind 0 draws as shown with whatever filter it finds: the layer sets linear when the picture is
    // transformed, so the red and green halves mix where they meet between pixels.
    CProbeImage* layer = OpenWith<CProbeImage>(0);
    WriteBmp("quad", 32, 16, Quadrants());
    ASSERT_TRUE(layer->Load("quad.bmp"));
    layer->SetShowMotion(0, 0);
    layer->SetPos(80, 40);
    // Scaling x by 1.1 puts the seam between red and green at 80 + 16 x 1.1 = 97.6, off the pixel
    // grid. Point filtering would still give pure red or pure green there, so a pixel holding both
    // proves the linear filter.
    layer->SetScale(1.1f, 1.0f, 0, 0);
    layer->StartShowMotion();
    // No update runs between the start and this frame, so it is drawn by the motion and not by the
    // shown state.
    Frame();
    bool mixed = false;
    for (int x = 80; x < 120; ++x) {
        mixed = mixed || (Channel(At(x, 44), 16) > 0 && Channel(At(x, 44), 8) > 0);
    }
    EXPECT_TRUE(mixed);
    EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, 1u);
    EXPECT_EQ(Device()->GetStateCache().stages[0].magFilter, 1u);
}

TEST_F(TalkCgImageTest, WavePhaseTurnsRoundKeeping512) {
    CProbeImage* layer = OpenWith<CProbeImage>(0);
    layer->SetWave(true);
    // The first parameter is the step added to the phase on each update.
    layer->SetWaveParam1(8);
    std::vector<int> phases;
    for (int i = 0; i < 65; ++i) {
        layer->Update();
        phases.push_back(layer->WavePhase());
    }
    EXPECT_EQ(phases[0], 8);
    // 64 steps of 8 make 512, which is kept and not turned into 0; the phase wraps only when it
    // goes past that, so the next step gives 520 - 512 = 8.
    EXPECT_EQ(phases[63], 512);
    EXPECT_EQ(phases[64], 8);
    layer->SetWaveParam1(-8);
    // Switching the wave on again restarts the phase at 0. The step of -8 then goes below zero and
    // wraps to 504; continuing from the earlier 8 would have given 0.
    layer->SetWave(true);
    layer->Update();
    EXPECT_EQ(layer->WavePhase(), 504);
    // Added to 504, the largest int32_t would overflow. Just the range is checked, since staying
    // within 0..512 is what the wave relies on.
    layer->SetWaveParam1(0x7FFFFFFF);
    layer->Update();
    layer->Update();
    EXPECT_GE(layer->WavePhase(), 0);
    EXPECT_LE(layer->WavePhase(), 512);
}

TEST_F(TalkCgImageTest, WaveShiftsEachTwoRowStripInEveryDisplayState) {
    // With the wave on, the picture is drawn even when it was never shown, so the hidden state
    // must give the same pixels.
    for (bool shown : {true, false}) {
        CProbeImage* layer = OpenWith<CProbeImage>(0);
        WriteBmp("coords", 32, 8, Coordinates(32, 8));
        ASSERT_TRUE(layer->Load("coords.bmp"));
        layer->SetPos(80, 40);
        if (shown) {
            layer->ShowNow();
        }
        layer->SetWave(true);
        // The second parameter is the phase added per picture row and the third the reach in
        // picture pixels. The strip at row 2 has phase 2 x 64 = 128, a quarter of 512, where the
        // sine is 1: it moves 4 right, to x 84. At 256 the sine is 0, and at 384 it is -1, giving
        // x 76.
        layer->SetWaveParam2(64);
        layer->SetWaveParam3(4);
        Frame();
        // Rows 0-1 stay, 2-3 move by sin(128) x 4, 4-5 by sin(256) x 4, 6-7 by sin(384) x 4.
        EXPECT_EQ(At(80, 40), Texel(0, 0)) << shown;
        EXPECT_EQ(At(84, 42), Texel(0, 2)) << shown;
        EXPECT_EQ(At(84, 43), Texel(0, 3)) << shown;
        EXPECT_EQ(At(83, 42), kBlack) << shown;
        EXPECT_EQ(At(80, 44), Texel(0, 4)) << shown;
        EXPECT_EQ(At(76, 47), Texel(0, 7)) << shown;
        // The last strip keeps its full width of 32, from 76 up to but not including 108.
        EXPECT_EQ(At(107, 47), Texel(31, 7)) << shown;
        EXPECT_EQ(At(108, 47), kBlack) << shown;
        EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, 1u);
        m_Layer.reset();
        m_Manager.reset();
    }
}

TEST_F(TalkCgImageTest, WaveOfOneShiftMovesThePictureWhole) {
    CProbeImage* layer = OpenWith<CProbeImage>(2);
    // Nine rows leave a last strip of a single row, which must not be lost.
    WriteBmp("coords", 32, 9, Coordinates(32, 9));
    ASSERT_TRUE(layer->Load("coords.bmp"));
    layer->SetPos(128, 64);
    layer->ShowNow();
    layer->SetWave(true);
    // One update brings the phase to 128. The second parameter is not set, so the strips share
    // that phase and move together.
    layer->SetWaveParam1(128);
    layer->SetWaveParam3(-8);
    layer->Update();
    Frame();
    // Every strip by sin(128) x -8 = -8 picture pixels, -5 in the 800-wide window: (75, 40) on.
    EXPECT_EQ(At(75, 40) >> 8 & 0xFF, 0u);
    EXPECT_EQ(At(74, 40), kBlack);
    // At 0.625 the nine rows cover y 40 to 45.625. Pixel row 45 is therefore lit by the odd last
    // row alone, and row 46 stays black.
    EXPECT_NE(At(75, 45), kBlack);
    EXPECT_EQ(At(75, 46), kBlack);
    EXPECT_EQ(At(95, 42), kBlack);
    EXPECT_NE(At(94, 42), kBlack);
}

TEST_F(TalkCgImageTest, WaveIsOffWithScreenEffectsOff) {
    CProbeImage* layer = Shown(0, false);
    layer->SetWave(true);
    layer->SetWaveParam2(64);
    layer->SetWaveParam3(4);
    Frame();
    // Row 42 begins the second strip, which the wave would have moved to x 84; with effects off
    // its left edge stays at 80.
    EXPECT_EQ(At(80, 42), kRed);
    EXPECT_EQ(At(79, 42), kBlack);
    // ResetMotion puts a shown picture back to hidden.
    layer->ResetMotion();
    Frame();
    EXPECT_TRUE(IsBlank());
}

TEST_F(TalkCgImageTest, BlurKeepsPlaceAndSizeAndGivesThePoolTexturesBack) {
    for (const WindowType& window : {WindowType{0, 1.0f}, WindowType{2, 0.625f}}) {
        CProbeImage* layer = Shown(window.type);
        Frame();
        const Base::Math::Rect plain = Covered();
        // Column 95 is the last red one before green starts at 96; at 800 wide it becomes 59, with
        // the seam at 60. Blurring must mix green into this pixel while the outer edges stay where
        // they were.
        const uint32_t boundary =
            At(static_cast<int>(95 * window.ratio), static_cast<int>(44 * window.ratio));
        layer->SetBlur(64);
        Frame();
        const Base::Math::Rect blurred = Covered();
        EXPECT_EQ(blurred.left, plain.left) << window.type;
        EXPECT_EQ(blurred.top, plain.top) << window.type;
        EXPECT_EQ(blurred.right, plain.right) << window.type;
        EXPECT_EQ(blurred.bottom, plain.bottom) << window.type;
        EXPECT_EQ(boundary, kRed);
        EXPECT_NE(At(static_cast<int>(95 * window.ratio), static_cast<int>(44 * window.ratio)), kRed);

        // The count is taken after the first blurred frame, when the textures the blur needs are
        // already in the pool. If a frame failed to give them back, the next would have to add
        // more and the count would grow.
        const size_t pooled = Device()->GetTexturePool()->GetCount();
        Frame();
        Frame();
        EXPECT_EQ(Device()->GetTexturePool()->GetCount(), pooled);
        m_Layer.reset();
        m_Manager.reset();
    }
}

class TalkCgImageBlurProfileTest : public TalkCgImageTest,
                                   public ::testing::WithParamInterface<std::pair<uint32_t, uint32_t>> {};

TEST_P(TalkCgImageBlurProfileTest, DrawsUnblurredWithoutTheStagesOrThePixelShader) {
    Platform::Gpu::Profile profile = Platform::Gpu::DefaultProfile();
    profile.caps.MaxTextureBlendStages = GetParam().first;
    profile.caps.PixelShaderVersion = GetParam().second;
    // The profile is put in place before the layer is opened.
    Platform::Gpu::SetProfile(profile);
    CProbeImage* layer = Shown(0);
    Frame();
    const std::vector<uint32_t> plain = m_Target;
    // A blur this strong would change many pixels, so a target equal to the plain one shows that
    // the whole effect was skipped.
    layer->SetBlur(200);
    Frame();
    EXPECT_EQ(m_Target, plain);
}

// Each profile lacks one thing: the first has three blend stages with pixel shader 1.4, the second
// eight stages without pixel shaders. Either lack alone must turn the blur off.
INSTANTIATE_TEST_SUITE_P(Profiles, TalkCgImageBlurProfileTest,
                         ::testing::Values(std::pair<uint32_t, uint32_t>{3, 0xFFFF0104},
                                           std::pair<uint32_t, uint32_t>{8, 0}));

TEST_F(TalkCgImageTest, ThumbnailDrawsTheMiniatureOverThePictureInItsPackFolder) {
    // The miniature is looked for under obj/small inside the leading sys_ folder when the name has
    // one, otherwise under obj/small at the root. The first name also uses a backslash, which must
    // lead to the same place.
    const std::pair<const char*, const char*> names[] = {{"sys_1\\quad.bmp", "sys_1/obj/small/quad"},
                                                         {"quad.bmp", "obj/small/quad"}};
    for (auto [name, miniature] : names) {
        CProbeImage* layer = OpenWith<CProbeImage>(2);
        WriteBmp(std::string(name).starts_with("sys_") ? "sys_1/quad" : "quad", 32, 16, Quadrants());
        // A quarter of the size each way: drawn four times as large.
        WriteBmp(miniature, 8, 4, std::vector<uint32_t>(32, kBlue));
        ASSERT_TRUE(layer->Load(name));
        layer->SetPos(80, 40);
        SmallFrame();
        // The miniature follows the display state too: it is not drawn before the picture is
        // shown.
        EXPECT_TRUE(IsBlank()) << name;

        layer->ShowNow();
        SmallFrame();
        // 50..70 by 25..35 at 800 wide.
        EXPECT_EQ(At(50, 25), kBlue) << name;
        EXPECT_EQ(At(69, 34), kBlue) << name;
        EXPECT_EQ(At(70, 30), kBlack) << name;
        EXPECT_EQ(At(60, 35), kBlack) << name;
        EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, 1u);

        // The show and hide motions are not played: the miniature stands still.
        layer->SetHideMotion(1, 8);
        // One update into an eight-update fade, the normal draw would already be dimmer; here the
        // blue must stay at full strength.
        layer->StartHideMotion();
        layer->Update();
        SmallFrame();
        EXPECT_EQ(At(60, 30), kBlue) << name;
        m_Layer.reset();
        m_Manager.reset();
    }
}

TEST_F(TalkCgImageTest, ThumbnailFallsBackToTheNormalDraw) {
    // No miniature is written for this picture, so the small frame has to show the full one.
    Shown(0);
    SmallFrame();
    EXPECT_EQ(At(88, 44), kRed);
    EXPECT_EQ(At(104, 52), kWhite);
}

TEST_F(TalkCgImageTest, LoadAndCreateResetThePlacementAndKeepTheEffects) {
    CProbeImage* layer = OpenWith<CProbeImage>(0);
    WriteBmp("quad", 32, 16, Quadrants());
    // Sets the placement and the effects to values unlike their defaults, so a field that was
    // reset can be told from one that was kept. It runs again before Create because Load has
    // already reset part of it.
    const auto dress = [layer] {
        layer->SetPos(5, 6);
        layer->SetPosZ(7);
        layer->SetScale(2.0f, 3.0f, 4, 5);
        layer->SetRotate(9, 1, 2);
        layer->SetAlpha(10);
        layer->SetBlur(11);
        layer->SetBlendMode(1);
        layer->SetWave(true);
        layer->SetWaveParam1(3);
        layer->SetShakeOffset(12, 13);
        layer->m_OpacityFactor = 14;
    };
    // Checks what Load and Create share: position, depth, scale, turn and alpha go back to their
    // defaults, while blend mode, wave and shake stay. The starting 0.0f and -1 make a getter that
    // writes nothing fail.
    const auto expectPlacementReset = [layer] {
        Base::Math::Point pos, centre;
        float sx = 0.0f, sy = 0.0f;
        int32_t angle = -1;
        layer->GetPos(&pos);
        layer->GetScale(&sx, &sy, &centre);
        EXPECT_EQ(pos.x, 0);
        EXPECT_EQ(pos.y, 0);
        EXPECT_EQ(layer->GetPosZ(), 0);
        EXPECT_EQ(sx, 1.0f);
        EXPECT_EQ(sy, 1.0f);
        EXPECT_EQ(centre.x, 0);
        layer->GetRotate(&angle, &centre);
        EXPECT_EQ(angle, 0);
        EXPECT_EQ(centre.y, 0);
        EXPECT_EQ(layer->GetAlpha(), 255);
        EXPECT_EQ(layer->GetBlendMode(), 1);
        EXPECT_TRUE(layer->IsWave());
        EXPECT_EQ(layer->GetWaveParam1(), 3);
        Base::Math::Point shake;
        EXPECT_EQ(layer->GetShakeOffset(&shake).x, 12);
    };

    dress();
    ASSERT_TRUE(layer->Load("quad.bmp"));
    expectPlacementReset();
    // Blur and the opacity factor are where the two differ: Load resets them, Create leaves them
    // at 11 and 14.
    EXPECT_EQ(layer->GetBlur(), 0);
    EXPECT_EQ(layer->m_OpacityFactor, 255);
    EXPECT_EQ(layer->GetFileName(), "quad.bmp");
    Base::Graphics::Graphics2D::SIZE size;
    EXPECT_EQ(layer->GetSize(&size).cx, 32);
    EXPECT_EQ(size.cy, 16);
    auto* pooled = m_Manager->m_Pool.Load("quad.bmp", false);
    // Asking the pool for the same name shares the texture, so the count is two: the layer's
    // reference and this one. Releasing this one leaves the layer as sole holder.
    EXPECT_EQ(m_Manager->m_Pool.GetReferenceCount(pooled), 2);
    m_Manager->m_Pool.Release(pooled);

    dress();
    ASSERT_TRUE(layer->Create(20, 10));
    expectPlacementReset();
    EXPECT_EQ(layer->GetBlur(), 11);
    EXPECT_EQ(layer->m_OpacityFactor, 14);
    EXPECT_EQ(layer->GetFileName(), "");
    EXPECT_EQ(layer->GetSize(&size).cx, 20);
    // Create gave up the loaded picture, the last reference. The old pointer serves here just to
    // ask for the count.
    EXPECT_EQ(m_Manager->m_Pool.GetReferenceCount(pooled), 0);

    layer->Release();
    EXPECT_FALSE(layer->IsLoaded());
    EXPECT_EQ(layer->GetSize(&size).cx, 0);
    Frame();
    EXPECT_TRUE(IsBlank());
}

TEST_F(TalkCgImageTest, AMissingFileLoadsNothing) {
    CProbeImage* layer = OpenWith<CProbeImage>(0);
    EXPECT_FALSE(layer->Load("missing.bmp"));
    EXPECT_FALSE(layer->IsLoaded());
    EXPECT_EQ(layer->GetFileName(), "");
    // Showing a layer whose load failed is allowed and draws nothing.
    layer->ShowNow();
    Frame();
    EXPECT_TRUE(IsBlank());
    EXPECT_EQ(layer->GetType(), 0);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
