// The dissolves and the static noise on the headless device: the patterns and the processor streaks pixel by
// pixel against the pass model, the noise strength and texture, and the displacement program's reads.
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/graphics3d/transition/Trans3DZyamiZyami.h"
#include "engine/base/math/Random.h"
#include "platform/system/Clock.h"
#include "tests/engine/base/graphics3d/transition/TransFixture.h"
#include "tests/engine/base/graphics3d/transition/TransModel.h"
#include "tests/engine/base/graphics3d/transition_passes/PassModel.h"

#include <cmath>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

using CorvelTest::Pass;

// A device of the profile with the two pictures, the passes' generators seeded as the pass model's are.
class SoftwareTransTest : public TransitionTest {
protected:
    void SetUp() override {
        TransitionTest::SetUp();
        Platform::System::SetClockSeedOverride(CorvelTest::kPassSeed);
    }
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        TransitionTest::TearDown();
    }

    void OpenScreen(bool renderTargets, int width, int height, uint32_t pixelShader = 0xFFFF0101,
                    uint32_t copyMaxTexture = 128) {
        Gpu::Profile profile = Gpu::DefaultProfile();
        profile.caps.PixelShaderVersion = pixelShader;
        profile.caps.MaxTextureWidth = profile.caps.MaxTextureHeight = renderTargets ? 4096 : copyMaxTexture;
        Gpu::SetProfile(profile);
        Open(width, height);
        m_ScreenWidth = width;
        m_ScreenHeight = height;
        MakePicture(m_Outgoing, "outgoing", &OutgoingTexel);
        MakePicture(m_Incoming, "incoming", &IncomingTexel);
    }

    std::vector<uint32_t> Frame(CTransiter3D& transiter, int32_t progress) {
        EXPECT_TRUE(Device()->BeginScene());
        const bool drawn = DrawTransitionFrame(
            Device(), transiter, [&] { m_Outgoing.Draw(0, 0, 0xFFFFFFFF); },
            [&] { m_Incoming.Draw(0, 0, 0xFFFFFFFF); }, progress);
        Device()->EndScene();
        EXPECT_TRUE(drawn) << "progress " << progress;
        EXPECT_EQ(Device()->GetTexture(0), nullptr);
        EXPECT_EQ(Device()->GetTexture(1), nullptr);
        EXPECT_EQ(Device()->GetPixelShader(), 0u);
        return ReadScreen();
    }

    std::vector<uint32_t> Frame(int32_t number, int32_t progress) {
        CTransiter3D transiter;
        transiter.SetFactory(&m_Factory);
        EXPECT_TRUE(transiter.Create(number));
        return Frame(transiter, progress);
    }

    // Each pixel one of the opaque colours the model gives.
    void ExpectColours(const std::vector<uint32_t>& screen,
                       const std::function<void(int, int, std::vector<uint32_t>&)>& model,
                       const std::string& what) {
        std::vector<uint32_t> colours;
        ExpectScreen(
            screen, m_ScreenWidth, m_ScreenHeight,
            [&](int x, int y, std::vector<TransBlend>& allowed) {
                colours.clear();
                model(x, y, colours);
                for (uint32_t colour : colours) {
                    allowed.push_back({colour, 0, 255});
                }
            },
            what);
    }

    CTrans3DFactory m_Factory;
    CTextureMulti m_Outgoing;
    CTextureMulti m_Incoming;
};

class DissolveTest : public SoftwareTransTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        SoftwareTransTest::SetUp();
        OpenScreen(GetParam().renderTargets, GetParam().width, GetParam().height);
    }
};

TEST_P(DissolveTest, TheOrderedAndSpiralPatternsKeepTheOldPixelsOfTheirCells) {
    for (auto [number, thresholds] :
         {std::pair{3, &CorvelTest::kOrderedThresholds}, std::pair{4, &CorvelTest::kSpiralThresholds}}) {
        for (int32_t a : {0, 1, 64, 200, 500, 700, 900, 1022, 1023}) {
            const int32_t pass = 1024 - a;
            ExpectColours(
                Frame(number, a),
                [&](int x, int y, std::vector<uint32_t>& colours) {
                    const bool old = a < 1 || (a <= 1022 && pass >= (*thresholds)[(y % 4) * 4 + x % 4] - 64);
                    colours.push_back(old ? Outgoing(x, y) : Incoming(x, y));
                },
                "number " + std::to_string(number) + " at " + std::to_string(a));
        }
    }
}

TEST_P(DissolveTest, TheRandomBlocksFollowThePassGeneratorFrameAfterFrame) {
    CTransiter3D transiter;
    transiter.SetFactory(&m_Factory);
    ASSERT_TRUE(transiter.Create(5));
    for (int32_t a : {300, 300, 800}) {
        const std::vector<uint32_t> screen = Frame(transiter, a);
        const int32_t pass = 1024 - a;
        Math::CRandom& generator = CorvelTest::ModelRandom(Pass::RandomBlock, 21, 21);
        const int bw = (m_ScreenWidth + 3) / 4;
        std::vector<bool> on(static_cast<size_t>(bw) * ((m_ScreenHeight + 3) / 4));
        for (size_t block = 0; block < on.size(); ++block) {
            on[block] = pass >= static_cast<int32_t>(generator.GenRand() & 0x3FF);
        }
        ExpectColours(
            screen,
            [&](int x, int y, std::vector<uint32_t>& colours) {
                colours.push_back(on[static_cast<size_t>(y / 4 * bw + x / 4)] ? Outgoing(x, y)
                                                                              : Incoming(x, y));
            },
            "random dissolve at " + std::to_string(a));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DissolveTest,
                         ::testing::Values(Screen{true, 1280, 720}, Screen{false, 301, 203}), ScreenName);

TEST(ZyamiRules, StrengthAndPassProgressFollowTheProgress) {
    struct Case {
        int32_t a;
        int32_t rows;
        int32_t columns;
        int32_t pass;
    };
    const Case cases[] = {{1, 0, 0, 1024},    {4, 0, 0, 1022},     {5, 1, 0, 1022},      {6, 1, 1, 1021},
                          {300, 74, 58, 874}, {511, 126, 99, 769}, {512, 127, 100, 768}, {513, 127, 100, 768},
                          {700, 81, 64, 862}, {1021, 1, 1, 1022},  {1022, 1, 1, 1023}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZyamiStrength(ZyamiAxis::Rows, c.a), c.rows) << c.a;
        EXPECT_EQ(ZyamiStrength(ZyamiAxis::Columns, c.a), c.columns) << c.a;
        EXPECT_EQ(ZyamiPassProgress(c.a), c.pass) << c.a;
    }
}

// The noise rows as the fill is described: per row a skip below n, then ramps from j down to -j of random
// height (rows: below n; columns: n / 2 plus a number below n / 2), 0 giving one neutral texel.
std::vector<uint32_t> ModelNoise(uint32_t seed, ZyamiAxis axis, int32_t n, int width) {
    Math::CRandom random;
    random.SetSeed(seed);
    auto below = [&](int32_t m) {
        return m == 0 ? 0 : static_cast<int32_t>(random.GenRand() % static_cast<uint32_t>(m));
    };
    std::vector<uint32_t> texels;
    for (int row = 0; row < kZyamiNoiseRows; ++row) {
        int32_t skip = below(n);
        std::vector<int32_t> offsets;
        while (static_cast<int>(offsets.size()) < width) {
            const int32_t j = axis == ZyamiAxis::Rows ? below(n) : below(n / 2) + n / 2;
            if (j == 0) {
                offsets.push_back(0);
                continue;
            }
            for (int32_t k = j; k >= -j && static_cast<int>(offsets.size()) < width; --k) {
                if (skip > 0) {
                    --skip;
                } else {
                    offsets.push_back(k);
                }
            }
        }
        for (int32_t k : offsets) {
            const int32_t channel = axis == ZyamiAxis::Rows ? 16 : 8;
            const uint32_t neutral = 0x80808080u;
            texels.push_back(
                static_cast<uint32_t>(static_cast<int64_t>(neutral) + (static_cast<int64_t>(k) << channel)));
        }
    }
    return texels;
}

TEST(ZyamiRules, TheNoiseRowsAreChainsOfRampsInTheAxisChannel) {
    for (ZyamiAxis axis : {ZyamiAxis::Rows, ZyamiAxis::Columns}) {
        for (int32_t n : {0, 1, 2, 7, 100, 127}) {
            for (int width : {50, 1280}) {
                std::vector<uint32_t> texels(static_cast<size_t>(width + 3) * kZyamiNoiseRows, 0xDEADBEEF);
                Math::CRandom random;
                random.SetSeed(4242);
                FillZyamiNoise(random, axis, n, reinterpret_cast<uint8_t*>(texels.data()), (width + 3) * 4,
                               width);
                const std::vector<uint32_t> expected = ModelNoise(4242, axis, n, width);
                int bad = 0;
                for (int row = 0; row < kZyamiNoiseRows; ++row) {
                    for (int i = 0; i < width + 3; ++i) {
                        const uint32_t got = texels[static_cast<size_t>(row) * (width + 3) + i];
                        bad +=
                            got != (i < width ? expected[static_cast<size_t>(row) * width + i] : 0xDEADBEEFu);
                    }
                }
                EXPECT_EQ(bad, 0) << "axis " << static_cast<int>(axis) << " strength " << n << " width "
                                  << width;
            }
        }
    }
}

class ZyamiTest : public SoftwareTransTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(ZyamiTest, TheProcessorStreaksFollowThePassModel) {
    OpenScreen(GetParam().renderTargets, GetParam().width, GetParam().height);
    for (auto [number, pass] : {std::pair{54, Pass::HorizontalStreak}, std::pair{55, Pass::VerticalStreak}}) {
        CTransiter3D transiter;
        transiter.SetFactory(&m_Factory);
        ASSERT_TRUE(transiter.Create(number));
        for (int32_t a : {200, 200, 511, 512, 900}) {
            const std::vector<uint32_t> screen = Frame(transiter, a);
            Math::CRandom& generator = CorvelTest::ModelRandom(pass, 21, 21);
            const auto draw = [&](int32_t bound) { return static_cast<int32_t>(generator.GetRand(bound)); };
            const int32_t spread = 1024 - ZyamiPassProgress(a);
            const int w = m_ScreenWidth, h = m_ScreenHeight;
            // Where each pixel's colour comes from in the picture; -1 where the streaks leave it.
            std::vector<int> from(static_cast<size_t>(w) * h, -1);
            if (pass == Pass::HorizontalStreak) {
                for (int y = 0; y < h; ++y) {
                    for (auto [sx, x] : CorvelTest::StreakLine(draw, spread, w, 0, 0, w, 0, w)) {
                        from[static_cast<size_t>(y) * w + x] = y * w + sx;
                    }
                }
            } else {
                for (int x = 0; x < w; ++x) {
                    for (auto [sy, y] : CorvelTest::StreakLine(draw, spread, h, 0, 0, h, 0, h)) {
                        from[static_cast<size_t>(y) * w + x] = sy * w + x;
                    }
                }
            }
            const auto picture = a <= 511 ? &Outgoing : &Incoming;
            ExpectColours(
                screen,
                [&](int x, int y, std::vector<uint32_t>& colours) {
                    const int source = from[static_cast<size_t>(y) * w + x];
                    if (source >= 0) {
                        colours.push_back(picture(source % w, source / w));
                    } else {
                        colours.push_back(0);
                        colours.push_back(Incoming(x, y));
                    }
                },
                "number " + std::to_string(number) + " at " + std::to_string(a));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ZyamiTest,
                         ::testing::Values(Screen{true, 1280, 720}, Screen{false, 301, 203}), ScreenName);

class ZyamiShaderTest : public SoftwareTransTest {};

// The displacement program: each pixel (its centre on whole screen coordinates) reads the picture at its
// coordinates moved by its noise texel, kept inside the image; on a picture narrower than its texture.
TEST_F(ZyamiShaderTest, EachPixelReadsThePictureWhereItsNoiseTexelMovesIt) {
    const int w = 120, h = 104, tw = 128, th = 128;
    OpenScreen(true, w, h, 0xFFFF0104);
    for (auto [number, axis] : {std::pair{54, ZyamiAxis::Rows}, std::pair{55, ZyamiAxis::Columns}}) {
        for (int32_t a : {2, 300, 700}) {
            CTransiter3D transiter;
            transiter.SetFactory(&m_Factory);
            ASSERT_TRUE(transiter.Create(number));
            (number == 54 ? CTrans3DZyamiZyami1::Random() : CTrans3DZyamiZyami2::Random()).SetSeed(77);
            const std::vector<uint32_t> screen = Frame(transiter, a);
            const bool rows = axis == ZyamiAxis::Rows;
            const int noiseWidth = rows ? w : h;
            const std::vector<uint32_t> noise = ModelNoise(77, axis, ZyamiStrength(axis, a), noiseWidth);
            const double scale = 100.0 / noiseWidth;
            const auto picture = a >= 512 ? &Incoming : &Outgoing;
            // The quad of 54 lies half a texel up and left of the screen, that of 55 on it.
            const double shiftX = rows ? w / (2.0 * tw) : 0.0, shiftY = rows ? h / (2.0 * th) : 0.0;
            const double umax = static_cast<double>(w) / tw, vmax = static_cast<double>(h) / th;
            ExpectColours(
                screen,
                [&](int x, int y, std::vector<uint32_t>& colours) {
                    // 54 reads noise row y at column x, 55 row x at column y.
                    for (int along : Candidates(rows ? x + shiftX : y)) {
                        for (int across : Candidates(rows ? y + shiftY : x)) {
                            const uint32_t texel =
                                noise[static_cast<size_t>(((across % 256) + 256) % 256) * noiseWidth +
                                      std::clamp(along, 0, noiseWidth - 1)];
                            double u =
                                (x + shiftX) / tw + scale * (2.0 * ((texel >> 16) & 255) / 255.0 - 1.0);
                            double v = (y + shiftY) / th + scale * (2.0 * ((texel >> 8) & 255) / 255.0 - 1.0);
                            u = u > umax ? umax - 1.0 / tw : u < 0 ? 0 : u;
                            v = v > vmax ? vmax - 1.0 / th : v < 0 ? 0 : v;
                            for (int tx : Candidates(u * tw)) {
                                for (int ty : Candidates(v * th)) {
                                    if (tx >= 0 && tx < w && ty >= 0 && ty < h) {
                                        colours.push_back(picture(tx, ty));
                                    }
                                }
                            }
                        }
                    }
                },
                "number " + std::to_string(number) + " at " + std::to_string(a));
        }
    }
}

TEST_F(ZyamiShaderTest, TwoFramesAtOneProgressDiffer) {
    OpenScreen(true, 320, 200, 0xFFFF0104);
    for (int number : {54, 55}) {
        CTransiter3D transiter;
        transiter.SetFactory(&m_Factory);
        ASSERT_TRUE(transiter.Create(number));
        const std::vector<uint32_t> first = Frame(transiter, 400);
        EXPECT_NE(Frame(transiter, 400), first) << number;
        // At the ends the pictures stand plain.
        ExpectColours(
            Frame(transiter, 0), [](int x, int y, std::vector<uint32_t>& c) { c.push_back(Outgoing(x, y)); },
            "start");
        ExpectColours(
            Frame(transiter, 1023),
            [](int x, int y, std::vector<uint32_t>& c) { c.push_back(Incoming(x, y)); }, "end");
    }
}

TEST_F(ZyamiShaderTest, ThePathFollowsPixelProgramsAndTiles) {
    struct Case {
        uint32_t pixelShader;
        uint32_t stages;
        bool renderTargets;
        bool shader;
    };
    for (const Case& c : {Case{0xFFFF0104, 8, true, true}, Case{0xFFFF0103, 8, true, false},
                          Case{0xFFFF0104, 1, true, false}, Case{0xFFFF0104, 8, false, false}}) {
        Gpu::Profile profile = Gpu::DefaultProfile();
        profile.caps.PixelShaderVersion = c.pixelShader;
        profile.caps.MaxTextureBlendStages = c.stages;
        profile.caps.MaxTextureWidth = profile.caps.MaxTextureHeight = c.renderTargets ? 4096 : 32;
        Gpu::SetProfile(profile);
        Open(120, 100);
        m_ScreenWidth = 120;
        m_ScreenHeight = 100;
        CTextureMulti picture;
        MakePicture(picture, "picture", &OutgoingTexel);
        EXPECT_EQ(CTrans3DZyamiZyamiBase::IsShaderPath(&picture), c.shader) << std::hex << c.pixelShader;
    }
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
