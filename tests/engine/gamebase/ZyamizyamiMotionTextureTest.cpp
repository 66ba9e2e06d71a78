// The noise-distortion motions: the noise rows against a model of the fill, the road each device profile
// takes, the displacement program's quad and constants, both roads drawn on the headless device and read
// back, and the course of a motion from nothing through the distortion to the plain picture.
#include "engine/gamebase/ZyamizyamiMotionTexture.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/Random.h"
#include "engine/gamebase/TextureFilter.h"
#include "platform/system/Clock.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/base/graphics3d/transition/DrawRecorder.h"
#include "tests/engine/base/graphics3d/transition/TransModel.h"
#include "tests/engine/base/graphics3d/transition_passes/PassModel.h"
#include "tests/engine/gamebase/RecordingTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameBase {
namespace {

namespace G3D = Base::Graphics::Graphics3D;
namespace Gpu = Platform::Gpu;
using Base::Math::CRandom;
using CorvelTest::Pass;
using G3D::Candidates;
using G3D::D3DTest;
using G3D::TransBlend;
using Platform::Gpu::Matrix;

// Goes into the class's own noise generator and into the model's, so that both produce the same
// rows.
constexpr uint32_t kNoiseSeed = 77;
// Cannot be mistaken for a picture texel: red 0x10 and green 0x20 would mean x = 8 and y = 16,
// whose blue is 24, not 0x30.
constexpr uint32_t kBackground = 0xFF102030;
// The low two bytes hold major and minor version. 1.4 is the lowest version the tests expect on
// the shader road; 1.3 below stands for a device just short of it.
constexpr uint32_t kPixelShader14 = 0xFFFF0104;
constexpr uint32_t kPixelShader13 = 0xFFFF0103;

// Takes sixteen floats row by row, so the translation sits in elements 12 to 14 and lands in
// m[3][0] to m[3][2].
Matrix FromRows(const float* m) {
    Matrix matrix;
    for (int i = 0; i < 16; ++i) {
        matrix.m[i / 4][i % 4] = m[i];
    }
    return matrix;
}

// Every picture pixel has its own colour: the position can be read back from it.
uint32_t PictureTexel(int x, int y) {
    // Doubling keeps neighbouring colours two levels apart in red and green, and needs x and y
    // below 128 to fit a byte. Pixel (3, 5) gives 0xFF060A08.
    return 0xFF000000u | static_cast<uint32_t>(x * 2) << 16 | static_cast<uint32_t>(y * 2) << 8 |
           static_cast<uint32_t>((x + y) & 255);
}

// The fill as the motion describes it: per row a delay drawn below the amplitude, then ramps of half-width
// j drawn below it, +j down to -j, the delay eating their first texels; a j of 0 writes one plain texel.
std::vector<uint32_t> ModelNoise(CRandom& random, bool rows, int32_t a, int width) {
    // Integer division truncates: at a = 16 the rows get 240 * 127 / 256 = 119 and the columns 240
    // * 127 / 512 = 59. The result stays at or below 127 for a from 0 to 256.
    const int32_t amplitude = (256 - a) * 127 / (rows ? 256 : 512);
    // A bound of 0 returns without touching the generator. This avoids a division by zero and also
    // fixes how many numbers are consumed, which must match the real fill for the sequences to
    // stay in step.
    auto below = [&](int32_t n) {
        return n == 0 ? 0 : static_cast<int32_t>(random.GenRand() % static_cast<uint32_t>(n));
    };
    std::vector<uint32_t> texels;
    for (int row = 0; row < 256; ++row) {
        // Drawn once per row and before the width is looked at, so a row of width 0 still consumes
        // a number. What one ramp leaves of the delay carries over into the next ramp.
        int32_t delay = below(amplitude);
        int written = 0;
        while (written < width) {
            const int32_t j = below(amplitude);
            // The plain texel is written even while some delay is left, and does not shorten it.
            if (j == 0) {
                texels.push_back(0x80808080u);
                ++written;
                continue;
            }
            // A full ramp has 2j + 1 steps: j = 3 gives the levels 131 down to 125. Steps eaten by
            // the delay do not count as written, so the row still reaches its full width, where
            // the last ramp is cut off.
            for (int32_t k = j; k >= -j && written < width; --k) {
                if (delay > 0) {
                    --delay;
                    continue;
                }
                // j is at most 126, so the level stays between 2 and 254 and cannot spill into a
                // neighbouring channel. With k = 3 the texel is 0x80838080 for rows, red carrying
                // the shift, and 0x80808380 for columns, green carrying it.
                const uint32_t level = static_cast<uint32_t>(128 + k);
                texels.push_back(rows ? 0x80008080u | level << 16 : 0x80800080u | level << 8);
                ++written;
            }
        }
    }
    return texels;
}

// Starts from a fresh generator, for tests that compare a single fill; the overload above lets the
// caller keep the generator's state.
std::vector<uint32_t> ModelNoise(uint32_t seed, bool rows, int32_t a, int width) {
    CRandom random;
    random.SetSeed(seed);
    return ModelNoise(random, rows, a, width);
}

TEST(ZyamizyamiNoiseTest, TheAmplitudeShrinksTowardsTheEndOfTheMotion) {
    struct Case {
        ZyamizyamiAxis axis;
        int32_t a;
        int32_t amplitude;
    };
    // The expected values are truncated quotients: 255 * 127 / 256 = 126.5 becomes 126, and 128 *
    // 127 / 256 = 63.5 becomes 63. At a = 254 the product is 254, below either divisor, so the
    // noise is already flat before the motion ends.
    for (const Case& c : {Case{ZyamizyamiAxis::Rows, 1, 126}, Case{ZyamizyamiAxis::Rows, 16, 119},
                          Case{ZyamizyamiAxis::Columns, 16, 59}, Case{ZyamizyamiAxis::Rows, 128, 63},
                          Case{ZyamizyamiAxis::Rows, 254, 0}, Case{ZyamizyamiAxis::Columns, 254, 0}}) {
        EXPECT_EQ(ZyamizyamiAmplitude(c.axis, c.a), c.amplitude) << c.a;
    }
}

TEST(ZyamizyamiNoiseTest, TheRowsFollowTheModelAndStayInsideTheirWidth) {
    struct Case {
        ZyamizyamiAxis axis;
        int32_t a;
        int width;
    };
    // The widths are odd sizes that cut ramps short; 5 is narrower than most ramps at a = 1, and a
    // = 254 covers the case without amplitude.
    for (const Case& c : {Case{ZyamizyamiAxis::Rows, 16, 37}, Case{ZyamizyamiAxis::Columns, 16, 37},
                          Case{ZyamizyamiAxis::Rows, 200, 300}, Case{ZyamizyamiAxis::Columns, 1, 5},
                          Case{ZyamizyamiAxis::Rows, 254, 9}}) {
        const bool rows = c.axis == ZyamizyamiAxis::Rows;
        // Three spare texels per row keep a marker value. A fill that runs past its width, or that
        // takes the width for the pitch, overwrites a marker or leaves one inside the picture
        // part.
        const int pitchTexels = c.width + 3;
        std::vector<uint32_t> texels(static_cast<size_t>(pitchTexels) * 256, 0xDEADBEEF);
        CRandom random;
        random.SetSeed(4242);
        // The pitch is passed in bytes, four per texel, while the width is in texels.
        FillZyamizyamiNoise(random, c.axis, c.a, reinterpret_cast<uint8_t*>(texels.data()), pitchTexels * 4,
                            c.width);
        const std::vector<uint32_t> expected = ModelNoise(4242, rows, c.a, c.width);
        // Mismatches are counted and checked once, so a broken fill gives one message instead of
        // thousands.
        int bad = 0;
        for (int row = 0; row < 256; ++row) {
            for (int i = 0; i < pitchTexels; ++i) {
                const uint32_t want =
                    i < c.width ? expected[static_cast<size_t>(row) * c.width + i] : 0xDEADBEEFu;
                bad += texels[static_cast<size_t>(row) * pitchTexels + i] != want;
            }
        }
        EXPECT_EQ(bad, 0) << "a " << c.a << " width " << c.width;
        // With both draws bounded by 0, each texel takes the plain path. The spare texels hold the
        // marker, so the count is exactly 256 * 9 = 2304.
        if (c.a == 254) {
            // No amplitude: no displacement anywhere.
            EXPECT_EQ(std::count(texels.begin(), texels.end(), 0x80808080u), 256 * c.width);
        }
    }
}

TEST(ZyamizyamiNoiseTest, ARowOfNoWidthStillDrawsItsDelay) {
    uint32_t untouched = 0xDEADBEEF;
    CRandom random;
    random.SetSeed(9);
    // With width and pitch 0 a single word is enough as the target, and it must come back
    // unchanged.
    FillZyamizyamiNoise(random, ZyamizyamiAxis::Rows, 16, reinterpret_cast<uint8_t*>(&untouched), 0, 0);
    EXPECT_EQ(untouched, 0xDEADBEEFu);
    CRandom model;
    model.SetSeed(9);
    for (int row = 0; row < 256; ++row) {
        model.GenRand();
    }
    // The next number agrees only if the fill consumed one number for each of the 256 rows. The
    // amplitude is 119 at a = 16, so each delay really is drawn.
    EXPECT_EQ(random.GenRand(), model.GenRand());
}

// Recomputes the projection in double precision and compares it with ProjectNoiseVertex for a flat
// matrix and for one that gives the corners depth.
TEST(ZyamizyamiNoiseTest, TheQuadCornersArePulledTowardsTheFarCornerByTheirDepth) {
    const float tilted[16] = {1.5f, 0, 0.25f, 0, 0, 1.5f, 0.5f, 0, 0, 0, 1, 0, 3, 4, 0, 1};
    const float flat[16] = {2, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1};
    for (const float* m : {flat, tilted}) {
        const Matrix world = FromRows(m);
        const auto transform = [m](double x, double y, double out[3]) {
            for (int c = 0; c < 3; ++c) {
                // Row vector times matrix with z = 0, which is why elements 8 to 11 do not appear.
                out[c] = x * m[c] + y * m[4 + c] + m[12 + c];
            }
        };
        for (auto [x, y] : {std::pair{-0.5, -0.5}, std::pair{79.5, 49.5}}) {
            double p[3], q[3];
            transform(x, y, p);
            transform(100, 60, q);
            // The flat matrix leaves z at 0, so e is 1 and the corner stays where it was. The
            // tilted one takes (79.5, 49.5) to z = 44.625, so e = 700 / 744.625 = 0.940, and x
            // moves from 122.25 to 122.25 + 153 * 0.060 = 131.42.
            const double depth = 700.0, e = depth / (depth + p[2]);
            const Base::Math::Vector3 got =
                ProjectNoiseVertex(static_cast<float>(x), static_cast<float>(y), 100, 60, &world);
            EXPECT_NEAR(got.x, p[0] - q[0] * e + q[0], 1e-3) << x;
            EXPECT_NEAR(got.y, p[1] - q[1] * e + q[1], 1e-3) << x;
            // The third component is the reciprocal of the scale, about 1.064 in the tilted
            // example and exactly 1 without depth.
            EXPECT_NEAR(got.z, 1.0 / e, 1e-5) << x;
        }
    }
}

// A device of a chosen profile, a picture of distinct colours, and the pass generators seeded as the pass
// model's are. Every processor-road draw goes through ProcessorFrame, so the model follows the pass.
class ZyamizyamiDrawTest : public D3DTest {
protected:
    // Width and height differ so that swapped axes show up, both are below the 128 that
    // PictureTexel can encode, and the screen is larger so that a strip of background stays
    // visible on the right and at the bottom.
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 100;
    static constexpr int kScreenWidth = 160;
    static constexpr int kScreenHeight = 120;

    void SetUp() override {
        D3DTest::SetUp();
        Platform::System::SetClockSeedOverride(CorvelTest::kPassSeed);
    }
    void TearDown() override {
        // The picture is released before the base fixture is torn down, the reverse of the order
        // in which they were set up.
        m_Picture.Release();
        Platform::System::SetClockSeedOverride(std::nullopt);
        D3DTest::TearDown();
    }

    // May be called several times in one test. The profile has to be in place before Open, since
    // the device is opened under it, and the picture is then loaded again on that device.
    void OpenProfile(uint32_t pixelShader, uint32_t stages = 8) {
        Gpu::Profile profile = Gpu::DefaultProfile();
        profile.caps.PixelShaderVersion = pixelShader;
        profile.caps.MaxTextureBlendStages = stages;
        Gpu::SetProfile(profile);
        Open(kScreenWidth, kScreenHeight);
        std::vector<uint32_t> texels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                texels.push_back(PictureTexel(x, y));
            }
        }
        m_Picture.Release();
        // A failed assertion here returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(
            m_Picture.LoadFile(WriteBmp("picture", kWidth, kHeight, texels), 21, G3D::kPoolManaged, false));
    }

    // A motion of the kind over the picture, shown (or hidden) until its counter stands at a of 256.
    static std::unique_ptr<CZyamizyamiMotionTexture> Motion(int kind, G3D::ITexture* picture, int32_t a) {
        std::unique_ptr<CZyamizyamiMotionTexture> motion;
        if (kind == 42) {
            motion = std::make_unique<CZyamizyami1MotionTexture>();
        } else {
            motion = std::make_unique<CZyamizyami2MotionTexture>();
        }
        motion->SetTexture(picture);
        // With a motion time of 256 each Update moves the counter by one, so the number of updates
        // is a itself.
        motion->SetMotionTime(256);
        motion->Show();
        for (int32_t i = 0; i < a; ++i) {
            motion->Update();
        }
        return motion;
    }

    // One frame over the background with point sampling and blending on, as the texture draws leave it.
    std::vector<uint32_t> Frame(CMotionTextureBase& motion, const Matrix* matrix = nullptr) {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBackground);
        Device()->EnableAlphaBlend(true);
        // Point sampling makes a screen pixel show one texel unmixed, which the comparison with
        // PictureTexel colours depends on.
        GameLibrary::SetCurrentTextureFilter(1, 1);
        if (matrix != nullptr) {
            motion.DrawWithMatrix(matrix);
        } else {
            motion.Draw();
        }
        Device()->EndScene();
        // The target is read after EndScene, once the frame is complete.
        return ReadTarget();
    }

    // Where each picture pixel of the streaked copy comes from (-1 where no streak reaches it), the pass
    // model's generator advanced as the processor road advanced the pass's own.
    std::vector<int> ProcessorFrame(int kind, int32_t a, std::vector<uint32_t>* screen, int32_t alpha = 255) {
        auto motion = Motion(kind, &m_Picture, a);
        motion->SetAlpha(alpha);
        *screen = Frame(*motion);
        const bool rows = kind == 42;
        // This is a reference to a generator that lives on between calls. Each frame modelled here
        // advances it as the pass advances its own, so a streak frame drawn without the model
        // would put later comparisons out of step.
        CRandom& generator =
            CorvelTest::ModelRandom(rows ? Pass::HorizontalStreak : Pass::VerticalStreak, 21, 21);
        const auto draw = [&](int32_t bound) { return static_cast<int32_t>(generator.GetRand(bound)); };
        std::vector<int> from(static_cast<size_t>(kWidth) * kHeight, -1);
        if (rows) {
            for (int y = 0; y < kHeight; ++y) {
                // StreakLine gives pairs of source and destination positions; its strength
                // argument falls as the motion goes on, 240 at a = 16 and 56 at a = 200. Lines
                // must be walked from the top, because they share one sequence of random numbers.
                for (auto [sx, x] : CorvelTest::StreakLine(draw, 256 - a, kWidth, 0, 0, kWidth, 0, kWidth)) {
                    from[static_cast<size_t>(y) * kWidth + x] = y * kWidth + sx;
                }
            }
        } else {
            // The vertical kind walks columns from the left, and the pairs are positions along y.
            for (int x = 0; x < kWidth; ++x) {
                for (auto [sy, y] :
                     CorvelTest::StreakLine(draw, 256 - a, kHeight, 0, 0, kHeight, 0, kHeight)) {
                    from[static_cast<size_t>(y) * kWidth + x] = sy * kWidth + x;
                }
            }
        }
        return from;
    }

    // Keeps a record of the draws made through the texture's own interface. An empty record shows
    // that a distorted frame did not use them.
    CRecordingTexture m_Picture;
};

TEST_F(ZyamizyamiDrawTest, TheRoadFollowsPixelProgramsAndBlendStages) {
    struct Case {
        uint32_t pixelShader;
        uint32_t stages;
        bool shader;
    };
    // Both conditions are needed: version 1.4 with two stages is enough, but 1.4 with one stage,
    // or 1.3 with eight, falls back to the processor road.
    for (const Case& c :
         {Case{kPixelShader14, 8, true}, Case{kPixelShader14, 2, true}, Case{kPixelShader13, 8, false},
          Case{kPixelShader14, 1, false}, Case{0, 8, false}}) {
        OpenProfile(c.pixelShader, c.stages);
        EXPECT_EQ(IsZyamizyamiShaderPath(Caps()), c.shader) << std::hex << c.pixelShader << " " << c.stages;
        for (int kind : {42, 43}) {
            G3D::CDrawRecorder recorder(Device(), false);
            if (c.shader) {
                auto motion = Motion(kind, &m_Picture, 16);
                Frame(*motion);
            } else {
                // ProcessorFrame is used although the picture is not compared, because it advances
                // the model's generator together with the pass's.
                std::vector<uint32_t> screen;
                ProcessorFrame(kind, 16, &screen);
            }
            ASSERT_EQ(recorder.draws.size(), 1u) << kind;
            EXPECT_EQ(recorder.draws[0].pixelShader, c.shader) << kind;
            EXPECT_TRUE(m_Picture.m_Calls.empty());
        }
    }
}

TEST_F(ZyamizyamiDrawTest, TheShaderQuadCarriesCornersCoordinatesAndConstants) {
    OpenProfile(kPixelShader14);
    // The picture is 120 x 100 in textures of 128 x 128; the noise texture is 120 x 256 in 128 x 256.
    const float m[16] = {1.5f, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 1, 0, 3, 4, 0, 1};
    const Matrix matrix = FromRows(m);
    for (int kind : {42, 43}) {
        auto motion = Motion(kind, &m_Picture, 100);
        // The 80 x 50 rectangle sets the size of the quad, hence corners from -0.5 to 79.5 and
        // 49.5. The expected texture coordinates still span the whole 120 x 100 picture.
        motion->SetSrcRect({10, 5, 90, 55});
        motion->SetPos(7, 9);
        Device()->SetTextureFilter(0, 2, 2);
        G3D::CDrawRecorder recorder(Device(), false);
        Frame(*motion, &matrix);
        ASSERT_EQ(recorder.draws.size(), 1u);
        const G3D::ObservedDraw& draw = recorder.draws[0];
        EXPECT_TRUE(draw.pixelShader);
        EXPECT_NE(draw.textures[0], nullptr);
        EXPECT_NE(draw.textures[1], nullptr);
        EXPECT_EQ(draw.srcBlend, Gpu::Blend::SrcAlpha);
        EXPECT_EQ(draw.destBlend, Gpu::Blend::InvSrcAlpha);
        // Eight floats per vertex: a position of four, then one coordinate pair for the picture
        // and one for the noise.
        ASSERT_EQ(draw.stride, 32u);
        ASSERT_EQ(draw.vertices.size(), 4u * 32u);

        const double uImage = 120.0 / 128, vImage = 100.0 / 128, uNoise = 120.0 / 128;
        // One noise row serves one picture row for kind 42 and one picture column for kind 43, so
        // 100 or 120 of the 256 rows are used: 0.390625 or 0.46875.
        const double vNoise = (kind == 42 ? 100.0 : 120.0) / 256;
        const double corners[4][2] = {{-0.5, -0.5}, {79.5, -0.5}, {-0.5, 49.5}, {79.5, 49.5}};
        const double image[4][2] = {{0, 0}, {uImage, 0}, {0, vImage}, {uImage, vImage}};
        const double rowNoise[4][2] = {{0, 0}, {uNoise, 0}, {0, vNoise}, {uNoise, vNoise}};
        // The pairs are transposed against rowNoise, so that a noise row runs down the picture
        // instead of across it.
        const double columnNoise[4][2] = {{0, 0}, {0, vNoise}, {uNoise, 0}, {uNoise, vNoise}};
        for (size_t i = 0; i < 4; ++i) {
            float v[8];
            std::memcpy(v, draw.vertices.data() + i * 32, sizeof(v));
            // The position is added after the matrix has been applied and is not scaled by it: the
            // first corner has x = -0.5 * 1.5 + 3 + 7 = 9.25.
            const double want[8] = {corners[i][0] * 1.5 + 3 + 7,
                                    corners[i][1] * 1.5 + 4 + 9,
                                    1,
                                    1,
                                    image[i][0],
                                    image[i][1],
                                    kind == 42 ? rowNoise[i][0] : columnNoise[i][0],
                                    kind == 42 ? rowNoise[i][1] : columnNoise[i][1]};
            for (int f = 0; f < 8; ++f) {
                EXPECT_NEAR(v[f], want[f], 1e-5) << "kind " << kind << " vertex " << i << " field " << f;
            }
        }
        // The displacement strength is 100 over the picture's extent along the motion's axis:
        // 0.8333 for kind 42 and 1 for kind 43.
        const double k = 100.0 / (kind == 42 ? 120 : 100);
        // In order: the strength, the picture's right and bottom limits, the lower limit of 0, and
        // the size of one texel, where 0.9375 / 120 = 1 / 128.
        const double constants[4][4] = {
            {k, k, k, k}, {uImage, vImage, 0, 0}, {0, 0, 0, 0}, {uImage / 120, vImage / 100, 0, 0}};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(draw.pixelConstants[r][c], constants[r][c], 1e-6) << "c" << r << "." << c;
            }
        }

        // Unbound afterwards; cull and address modes stay as the draw set them, the filter as it was.
        EXPECT_EQ(Device()->GetTexture(0), nullptr);
        EXPECT_EQ(Device()->GetTexture(1), nullptr);
        EXPECT_EQ(Device()->GetPixelShader(), 0u);
        EXPECT_EQ(Device()->GetVertexShader(), 0u);
        EXPECT_EQ(Device()->GetVertexBuffer(), nullptr);
        const G3D::D3DStateCache& state = Device()->GetStateCache();
        EXPECT_EQ(state.cullMode, Gpu::Cull::None);
        for (int stage : {0, 1}) {
            EXPECT_EQ(state.stages[stage].addressU, Gpu::Address::Wrap);
            EXPECT_EQ(state.stages[stage].addressV, Gpu::Address::Wrap);
        }
        // Frame sets the point filter after the linear one above, so 1 here means that the draw
        // left the caller's setting alone.
        EXPECT_EQ(state.stages[0].minFilter, 1u) << "the frame's point filter";
        EXPECT_TRUE(m_Picture.m_Calls.empty());
    }
}

// Each pixel (its centre on whole coordinates) reads the picture where its noise texel moves it, one texel
// inside the right and bottom edges and at 0 beyond the left and top; the motion's alpha plays no part.
TEST_F(ZyamizyamiDrawTest, TheShaderRoadDisplacesThePictureWhereTheNoiseSays) {
    OpenProfile(kPixelShader14);
    constexpr int tw = 128, th = 128;
    for (int kind : {42, 43}) {
        for (int32_t a : {16, 128, 250}) {
            const bool rows = kind == 42;
            auto motion = Motion(kind, &m_Picture, a);
            motion->SetAlpha(0);
            (rows ? CZyamizyami1MotionTexture::Random() : CZyamizyami2MotionTexture::Random())
                .SetSeed(kNoiseSeed);
            // The class's generator is seeded just before this frame, so its fill starts where
            // ModelNoise starts. Drawing another frame in between would break the match.
            const std::vector<uint32_t> screen = Frame(*motion);
            const std::vector<uint32_t> noise = ModelNoise(kNoiseSeed, rows, a, kWidth);
            const double strength = 100.0 / (rows ? kWidth : kHeight);
            int displaced = 0, clamped = 0;
            G3D::ExpectScreen(
                screen, kScreenWidth, kScreenHeight,
                [&](int x, int y, std::vector<TransBlend>& allowed) {
                    // The displacement changes what is read, not where the quad lies, so pixels
                    // outside the picture keep the background.
                    if (x >= kWidth || y >= kHeight) {
                        allowed.push_back({kBackground, 0, 255});
                        return;
                    }
                    // 42 reads noise row y at column x; 43 row x at column y stretched over the width.
                    const double along = rows ? x + 0.5 : (y + 0.5) * kWidth / kHeight;
                    // Each noise column that Candidates offers for this position is accepted, and
                    // the clamp keeps it inside the noise row. For kind 43 at y = 50 the position
                    // is 50.5 * 1.2 = 60.6.
                    for (int column : Candidates(along)) {
                        const int row = rows ? y : x;
                        const uint32_t texel = noise[static_cast<size_t>(row % 256) * kWidth +
                                                     std::clamp(column, 0, kWidth - 1)];
                        // Maps a byte from 0..255 to -1..1. The plain level 128 does not map to
                        // exactly 0 but to 0.0039, which moves kind 42 by about 0.42 texel, so the
                        // model must use the same formula.
                        const double red = 2.0 * ((texel >> 16) & 255) / 255.0 - 1.0;
                        const double green = 2.0 * ((texel >> 8) & 255) / 255.0 - 1.0;
                        const double umax = static_cast<double>(kWidth) / tw;
                        const double vmax = static_cast<double>(kHeight) / th;
                        double u = (x + 0.5) / tw + strength * red, v = (y + 0.5) / th + strength * green;
                        clamped += u > umax || u < 0 || v > vmax || v < 0;
                        // Beyond the right edge the read falls back to 0.9375 - 0.0078125 =
                        // 0.9296875, which is column 119, the last one of the picture; the next
                        // line does the same for row 99.
                        u = u > umax ? umax - 1.0 / tw : u < 0 ? 0 : u;
                        v = v > vmax ? vmax - 1.0 / th : v < 0 ? 0 : v;
                        for (int tx : Candidates(u * tw)) {
                            for (int ty : Candidates(v * th)) {
                                if (tx >= 0 && tx < kWidth && ty >= 0 && ty < kHeight) {
                                    // Counts reads that moved along the motion's own axis, so that
                                    // the test cannot pass on an undistorted picture.
                                    displaced += rows ? tx != x : ty != y;
                                    allowed.push_back({PictureTexel(tx, ty), 0, 255});
                                }
                            }
                        }
                    }
                },
                "kind " + std::to_string(kind) + " at " + std::to_string(a));
            EXPECT_GT(displaced, 0);
            if (a == 16) {
                EXPECT_GT(clamped, 0) << "the strong noise runs past the edges";
            }
        }
    }
}

TEST_F(ZyamizyamiDrawTest, TheProcessorRoadDrawsThePictureThroughTheStreaks) {
    OpenProfile(kPixelShader13);
    for (int kind : {42, 43}) {
        // The repeated 16 checks that the generator carries on: the second frame has other streaks
        // than a reseeded one would, and the model must follow.
        for (int32_t a : {16, 16, 200}) {
            std::vector<uint32_t> screen;
            // The motion's alpha is 0, yet the streaks are expected in full picture colours, so
            // alpha plays no part on this road either.
            const std::vector<int> from = ProcessorFrame(kind, a, &screen, 0);
            const std::string what = "kind " + std::to_string(kind) + " at " + std::to_string(a);
            G3D::ExpectScreen(
                screen, kScreenWidth, kScreenHeight,
                [&](int x, int y, std::vector<TransBlend>& allowed) {
                    const int source =
                        x < kWidth && y < kHeight ? from[static_cast<size_t>(y) * kWidth + x] : -1;
                    allowed.push_back(
                        {source >= 0 ? PictureTexel(source % kWidth, source / kWidth) : kBackground, 0, 255});
                },
                what);
        }
    }
}

// Right after Show nothing is drawn; the last steps draw the plain picture at the motion's alpha; the hide
// starts from them.
TEST_F(ZyamizyamiDrawTest, TheMotionStartsFromNothingAndEndsOnThePlainPicture) {
    OpenProfile(kPixelShader14);
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    const Matrix matrix = FromRows(m);
    for (int kind : {42, 43}) {
        for (int32_t alpha : {200, 0}) {
            auto motion = Motion(kind, &m_Picture, 0);
            motion->SetAlpha(alpha);
            motion->SetPos(3, 4);
            G3D::CDrawRecorder recorder(Device(), false);
            Frame(*motion, &matrix);
            EXPECT_TRUE(recorder.draws.empty()) << "a = 0";
            // Stops one update short of the end, where the motion still counts as showing but the
            // plain picture has replaced the distortion.
            for (int i = 0; i < 255; ++i) {
                motion->Update();
            }
            EXPECT_TRUE(motion->IsShowing());
            Frame(*motion, &matrix);
            // The picture's own draw is called this time, unlike in the distorted frames.
            ASSERT_EQ(m_Picture.m_Calls.size(), 1u) << "a = 255";
            const CRecordingTexture::Call& call = m_Picture.m_Calls[0];
            EXPECT_STREQ(call.form, "matrix stretch");
            // The alpha is scaled by the progress and truncated: 255 * 200 / 256 = 199. An alpha
            // of 0 is still drawn, with a fully transparent colour.
            EXPECT_EQ(call.color, static_cast<uint32_t>(255 * alpha / 256) << 24 | 0xFFFFFF);
            // The motion's position is added to the matrix translation: 5 + 3 and 6 + 4.
            EXPECT_EQ(call.matrix.m[3][0], 8.0f);
            EXPECT_EQ(call.matrix.m[3][1], 10.0f);
            EXPECT_EQ(call.dst.right, static_cast<float>(kWidth));
            EXPECT_EQ(call.src.bottom, static_cast<float>(kHeight));
            motion->Update();
            EXPECT_FALSE(motion->IsMoving());
            motion->Hide();
            m_Picture.m_Calls.clear();
            Frame(*motion, &matrix);
            ASSERT_EQ(m_Picture.m_Calls.size(), 1u) << "hide at 256";
            // Hide begins from the full counter of 256, so the alpha arrives unscaled, 200 and not
            // 199.
            EXPECT_EQ(m_Picture.m_Calls[0].color, static_cast<uint32_t>(alpha) << 24 | 0xFFFFFF);
            m_Picture.m_Calls.clear();
            EXPECT_EQ(recorder.draws.size(), 2u) << "only the plain pictures";
        }
    }
}

TEST_F(ZyamizyamiDrawTest, AMotionOfOneUpdateDrawsNoDistortedFrame) {
    OpenProfile(kPixelShader14);
    auto motion = std::make_unique<CZyamizyami1MotionTexture>();
    motion->SetTexture(&m_Picture);
    // The single update takes the counter from nothing straight to the end. The first frame draws
    // nothing and the second the plain picture, which leaves one draw without a pixel shader.
    motion->SetMotionTime(1);
    motion->Show();
    G3D::CDrawRecorder recorder(Device(), false);
    Frame(*motion);
    motion->Update();
    EXPECT_FALSE(motion->IsMoving());
    Frame(*motion);
    ASSERT_EQ(recorder.draws.size(), 1u);
    EXPECT_FALSE(recorder.draws[0].pixelShader);
}

// A texture, surface or vertex buffer that cannot be made ends the draw with nothing drawn and nothing left
// bound; a noise texture that cannot be locked is drawn as it was made.
TEST_F(ZyamizyamiDrawTest, FailedResourcesEndTheDrawButAnUnlockedNoiseIsDrawnAsMade) {
    struct Case {
        uint32_t pixelShader;
        Gpu::Call call;
        bool drawn;
    };
    for (const Case& c : {Case{kPixelShader14, Gpu::Call::CreateTexture, false},
                          Case{kPixelShader14, Gpu::Call::CreateVertexBuffer, false},
                          Case{kPixelShader13, Gpu::Call::CreateTexture, false},
                          Case{kPixelShader13, Gpu::Call::CreateImageSurface, false},
                          Case{kPixelShader14, Gpu::Call::LockRect, true}}) {
        // The device and the picture are made before the failure is injected, so it hits the
        // motion's own resources.
        OpenProfile(c.pixelShader);
        auto motion = Motion(42, &m_Picture, 16);
        G3D::CDrawRecorder recorder(Device(), false);
        Gpu::InjectFailure(c.call, Gpu::Result::InvalidCall, c.call == Gpu::Call::LockRect ? 1 : -1);
        // The scene is run by hand here because Frame reads the target back at once, while the
        // injected failure must be cleared before that.
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBackground);
        GameLibrary::SetCurrentTextureFilter(1, 1);
        motion->Draw();
        Device()->EndScene();
        Gpu::ClearInjectedFailures();
        ASSERT_EQ(recorder.draws.size(), c.drawn ? 1u : 0u) << static_cast<int>(c.call);
        if (c.drawn) {
            EXPECT_TRUE(recorder.draws[0].pixelShader);
        } else {
            // Not even part of the picture may appear: each of the 160 * 120 pixels keeps the
            // cleared colour.
            EXPECT_EQ(ReadTarget(), std::vector<uint32_t>(kScreenWidth * kScreenHeight, kBackground));
        }
        EXPECT_EQ(Device()->GetTexture(0), nullptr);
        EXPECT_EQ(Device()->GetPixelShader(), 0u);
    }
}

// The programs are made once per class and kept; a later device gets them anew, and at the program's end,
// with the device gone, releasing them touches nothing.
TEST_F(ZyamizyamiDrawTest, TheProgramsFollowANewDeviceAndOutliveTheLast) {
    // The second round opens another device, on which programs kept from the first would be of no
    // use; a recorded pixel shader shows that they were made again.
    for (int round = 0; round < 2; ++round) {
        OpenProfile(kPixelShader14);
        G3D::CDrawRecorder recorder(Device(), false);
        auto motion = Motion(42, &m_Picture, 16);
        Frame(*motion);
        ASSERT_EQ(recorder.draws.size(), 1u);
        EXPECT_TRUE(recorder.draws[0].pixelShader) << round;
    }
    // In this style the child process runs the test binary afresh up to the statement below,
    // instead of continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The order matters: both classes make their programs, then the picture and the application's
    // device go, and exit then destroys the static objects. A crash during that destruction would
    // change the exit code and fail the test.
    EXPECT_EXIT(
        {
            OpenProfile(kPixelShader14);
            for (int kind : {42, 43}) {
                auto motion = Motion(kind, &m_Picture, 16);
                Frame(*motion);
            }
            m_Picture.Release();
            Application().Close();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
