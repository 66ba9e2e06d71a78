// The simple effects on the headless device at 1280x720, pixel by pixel against a model of their rules,
// through both drivers: the same frames whichever driver captures the screens.
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/math/SinTable.h"
#include "tests/engine/base/graphics3d/transition/TransFixture.h"
#include "tests/engine/base/graphics3d/transition/TransModel.h"

#include <cmath>
#include <sstream>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

// Renders single frames of the simple transitions and compares the screen read back with a model
// computed on the CPU. Frame draws one effect at one progress between two known pictures; the
// tests hand its pixels to ExpectBlend for flat colours and fades, or to ExpectZoomed for scaled
// pictures. Each test runs once per driver with the same expectations, so a difference between the
// two ways of capturing screens shows up as a failure. Progress runs from 0 to 1023, and some
// tests go past both ends.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

using Texel = uint32_t (*)(int, int);

// Drops the top byte, so only the three colour channels take part in comparisons.
uint32_t Rgb(Texel texel, int x, int y) {
    return texel(x, y) & 0xFFFFFF;
}

// Every pixel within 1 per channel of over x alpha + under x (255 - alpha), over 255.
void ExpectBlend(const std::vector<uint32_t>& screen, const std::function<uint32_t(int, int)>& over,
                 const std::function<uint32_t(int, int)>& under, int alpha, const std::string& what) {
    ExpectScreen(
        screen, kScreenWidth, kScreenHeight,
        [&](int x, int y, std::vector<TransBlend>& allowed) {
            // A single permitted blend per pixel: there is no choice of neighbouring texels here,
            // unlike in the zooms.
            allowed.push_back({over(x, y), under(x, y), alpha});
        },
        what);
}

// Alpha 255 cancels the lower layer, so the black passed for it never shows.
void ExpectPicture(const std::vector<uint32_t>& screen, Texel texel, const std::string& what) {
    ExpectBlend(
        screen, [&](int x, int y) { return Rgb(texel, x, y); }, [](int, int) { return 0u; }, 255, what);
}

// The picture over drawn at scale s about the screen's centre, point sampled, over the picture under:
// exact everywhere but within one pixel of the scaled picture's border.
void ExpectZoomed(const std::vector<uint32_t>& screen, double s, Texel over, Texel under,
                  const std::string& what) {
    const double cx = kScreenWidth / 2.0, cy = kScreenHeight / 2.0;
    // Edges in pixel indices: the 0.5 is taken off because pixel x is sampled at x + 0.5. At s =
    // 0.5 the edges are 319.5 and 959.5, so pixels 320 to 959 show the scaled picture.
    const double x0 = cx - cx * s - 0.5, x1 = cx + (kScreenWidth - cx) * s - 0.5;
    const double y0 = cy - cy * s - 0.5, y1 = cy + (kScreenHeight - cy) * s - 0.5;
    Mismatches bad;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool nearX = std::fabs(x - x0) < 1.0 || std::fabs(x - x1) < 1.0;
            const bool nearY = std::fabs(y - y0) < 1.0 || std::fabs(y - y1) < 1.0;
            // Rounding may put a border pixel on either side, so it is skipped. Each edge counts
            // only along the rectangle's own span; pixels further out on the same row or column
            // are still checked.
            if ((nearX && y > y0 - 1.0 && y < y1 + 1.0) || (nearY && x > x0 - 1.0 && x < x1 + 1.0)) {
                continue;
            }
            const uint32_t got = screen[static_cast<size_t>(y) * kScreenWidth + x];
            // At s = 0 both edges coincide at 639.5 and 359.5, so no pixel is inside. Every pixel
            // but the four skipped at the centre must show the lower picture, and the division by
            // s below is never reached.
            if (!(x >= x0 && x < x1 && y >= y0 && y < y1)) {
                if (got != Rgb(under, x, y)) {
                    bad.Add(x, y, got, Hex(Rgb(under, x, y)) + " outside");
                }
                continue;
            }
            bool found = false;
            // Maps the pixel centre back into the unscaled picture. At s = 0.5, pixel 320 gives
            // 640 + (320.5 - 640) / 0.5 = 1.0, right between texels 0 and 1, which is why a match
            // with any candidate is accepted.
            for (int tx : Candidates(cx + (x + 0.5 - cx) / s)) {
                for (int ty : Candidates(cy + (y + 0.5 - cy) / s)) {
                    found = found || got == Rgb(over, tx, ty);
                }
            }
            if (!found) {
                bad.Add(x, y, got, "a texel near " + std::to_string(cx + (x + 0.5 - cx) / s));
            }
        }
    }
    EXPECT_EQ(bad.Count(), 0) << what << bad.Text();
}

class Trans3DFrameTest : public TransitionTest, public ::testing::WithParamInterface<bool> {
protected:
    // The driver is opened before the pictures are made, as they are textures for that device. The
    // test parameter picks the driver.
    void SetUp() override {
        TransitionTest::SetUp();
        OpenDriver(GetParam(), kScreenWidth, kScreenHeight);
        MakePicture(m_Outgoing, "outgoing", &OutgoingTexel);
        MakePicture(m_Incoming, "incoming", &IncomingTexel);
    }

    // One frame of the transition of that number at that progress, as the screen then shows it.
    std::vector<uint32_t> Frame(int32_t number, int32_t progress) {
        // A fresh transiter for each frame, so no captured screen or progress carries over from
        // the previous one. It gets its factory before Create, and that factory, a member of the
        // fixture, outlives it.
        CTransiter3D transiter;
        transiter.SetFactory(&m_Factory);
        EXPECT_TRUE(transiter.Create(number));
        EXPECT_TRUE(Device()->BeginScene());
        DrawTransitionFrame(
            Device(), transiter, [&] { m_Outgoing.Draw(0, 0, 0xFFFFFFFF); },
            [&] { m_Incoming.Draw(0, 0, 0xFFFFFFFF); }, progress);
        // The scene is closed before the screen is read back.
        Device()->EndScene();
        return ReadScreen();
    }

    static std::string Name(int32_t number, int32_t progress) {
        return "number " + std::to_string(number) + " at " + std::to_string(progress);
    }

    CTrans3DFactory m_Factory;
    CTextureMulti m_Outgoing;
    CTextureMulti m_Incoming;
};

TEST_P(Trans3DFrameTest, NoneShowsTheIncomingScene) {
    // Even at 0, where the other transitions still show the outgoing picture.
    for (int32_t progress : {0, 512, 1024}) {
        ExpectPicture(Frame(0, progress), &IncomingTexel, Name(0, progress));
    }
}

TEST_P(Trans3DFrameTest, FlushFillsTheScreenWithItsColourWhateverTheProgress) {
    GetFlushColorSettings().color = 0xFF336699;
    for (int32_t progress : {0, 700, 2000}) {
        ExpectBlend(
            Frame(-1, progress), [](int, int) { return 0x336699u; }, [](int, int) { return 0u; }, 255,
            Name(-1, progress));
    }
}

// For number 56 the progress is itself the alpha, 0 to 255, not a position out of 1024.
TEST_P(Trans3DFrameTest, FadingFlashBlendsItsColourByLevelAndKeepsIt) {
    FlushColorSettings& settings = GetFlushColorSettings();
    settings.red = 0x20;
    settings.green = 0x80;
    settings.blue = 0xE0;
    for (int32_t level : {0, 1, 128, 255}) {
        ExpectBlend(
            Frame(56, level), [](int, int) { return 0x2080E0u; },
            [](int x, int y) { return Rgb(&IncomingTexel, x, y); }, level, Name(56, level));
        // Level 128 must leave 0x802080E0: the level in the top byte, the three channel settings
        // below it.
        EXPECT_EQ(settings.fadeColor, static_cast<uint32_t>(level) << 24 | 0x2080E0u);
    }
    // The plain flush colour is a separate field that the fading flash must not write. The check
    // relies on it being white when the test starts.
    EXPECT_EQ(settings.color, 0xFFFFFFFFu);
}

TEST_P(Trans3DFrameTest, FadeBlendsTheOutgoingPictureOverTheIncomingScene) {
    for (int32_t progress : {1, 256, 512, 1020, 1022}) {
        // The outgoing picture's alpha falls by one every four steps: 255 at 1, 191 at 256, 127 at
        // 512, and 0 from 1020 on.
        ExpectBlend(
            Frame(1, progress), [](int x, int y) { return Rgb(&OutgoingTexel, x, y); },
            [](int x, int y) { return Rgb(&IncomingTexel, x, y); }, 255 - (progress >> 2), Name(1, progress));
    }
}

TEST_P(Trans3DFrameTest, Zoom1GrowsTheIncomingPictureFromTheCentre) {
    // Up to progress 7 the scale is sin(0): nothing of the new picture shows.
    for (int32_t progress : {7, 300, 700, 1016}) {
        // Integer division picks the table entry, so the scale changes every eight steps: 300 uses
        // entry 37 and 1016 uses entry 127.
        ExpectZoomed(Frame(18, progress), TableSin(progress / 8), &IncomingTexel, &OutgoingTexel,
                     Name(18, progress));
    }
}

TEST_P(Trans3DFrameTest, Zoom2ShrinksTheOutgoingPictureIntoTheCentre) {
    // The index runs backwards: 8 gives entry 127 and 300 gives 90. At 1018, 6 / 8 is entry 0, so
    // the outgoing picture has already vanished before the end.
    for (int32_t progress : {8, 300, 700, 1018}) {
        ExpectZoomed(Frame(20, progress), TableSin((1024 - progress) / 8), &OutgoingTexel, &IncomingTexel,
                     Name(20, progress));
    }
}

TEST_P(Trans3DFrameTest, EveryEffectShowsThePlainScreensAtTheEnds) {
    // Numbers 0, -1 and 56 are left out because they do not start from the outgoing picture.
    for (int32_t number : {1, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 53}) {
        for (int32_t progress : {0, 1023}) {
            ExpectPicture(Frame(number, progress), progress < 1 ? &OutgoingTexel : &IncomingTexel,
                          Name(number, progress));
        }
    }
    // Progress beyond either end must hold the plain screen of that end instead of extrapolating.
    ExpectPicture(Frame(1, -3), &OutgoingTexel, Name(1, -3));
    ExpectPicture(Frame(53, 5000), &IncomingTexel, Name(53, 5000));
}

INSTANTIATE_TEST_SUITE_P(Drivers, Trans3DFrameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Test names carry the driver: false captures by copies, true by
                             // render targets.
                             return info.param ? "RenderTargets" : "Copies";
                         });

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
