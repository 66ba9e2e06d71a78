// The noise overlays with their generators' seed fixed: when the window moves and where to, its stretched
// draw at each window class, and what a failed load leaves.
#include "engine/gamelibrary/effects/TalkCgImageNoiseEx.h"
#include "platform/system/Clock.h"
#include "tests/engine/gamebase/CoordinateTexels.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using GameBase::Coordinates;
using GameBase::Texel;

constexpr uint32_t kNoiseSeed = 20261214;

template <typename Layer>
class CProbe : public Layer {
public:
    int32_t SourceX() const { return this->m_SourceX; }
    int32_t SourceY() const { return this->m_SourceY; }
};
using CNoiseProbe = CProbe<CTalkCgImageNoise>;
using CNoiseExProbe = CProbe<CTalkCgImageNoiseEx>;

class TalkCgImageNoiseTest : public LayerDeviceTest {
protected:
    void SetUp() override {
        LayerDeviceTest::SetUp();
        Platform::System::SetClockSeedOverride(kNoiseSeed);
    }
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        LayerDeviceTest::TearDown();
    }

    // The layer goes before the manager whose pool it borrows from.
    void Drop() {
        m_Layer.reset();
        m_Manager.reset();
    }

    // The game's noise picture and a named one, both texels that tell where they lie.
    void WritePictures(int width, int height) {
        WriteBmp("sys/noise2_small", width, height, Coordinates(width, height));
        WriteBmp("grain", width, height, Coordinates(width, height));
    }

    // Runs updates and checks the window against the model generator: a new place every `period` updates,
    // y drawn before x, each below half the picture's side (none drawn for a side of 1).
    template <typename Probe>
    void ExpectCadence(Probe* layer, int period, int width, int height) {
        Base::Math::CRandom model;
        model.SetSeed(kNoiseSeed);
        int32_t x = 0, y = 0;
        for (int update = 1; update <= 5 * period; ++update) {
            layer->Update();
            if (update % period == 0) {
                y = static_cast<int32_t>(model.GetRand(static_cast<uint32_t>(height / 2)));
                x = static_cast<int32_t>(model.GetRand(static_cast<uint32_t>(width / 2)));
            }
            ASSERT_EQ(layer->SourceX(), x) << "update " << update;
            ASSERT_EQ(layer->SourceY(), y) << "update " << update;
            ASSERT_LT(x, std::max(width / 2, 1));
            ASSERT_LT(y, std::max(height / 2, 1));
        }
    }
};

TEST_F(TalkCgImageNoiseTest, MovesTheWindowEveryFourthOrSecondUpdateWithinHalfThePicture) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{64, 48}, Case{1, 40}, Case{40, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        WritePictures(c.width, c.height);
        CNoiseProbe* noise = OpenWith<CNoiseProbe>(0);
        ASSERT_TRUE(noise->Load(1280, 720));
        ExpectCadence(noise, 4, c.width, c.height);
        Base::Graphics::Graphics2D::SIZE size;
        EXPECT_EQ(noise->GetSize(&size).cx, 1280);
        EXPECT_EQ(size.cy, 720);
        EXPECT_EQ(noise->GetType(), 5);

        Drop();
        CNoiseExProbe* noiseEx = OpenWith<CNoiseExProbe>(0);
        ASSERT_TRUE(noiseEx->Load("grain.bmp", 800, 600));
        ExpectCadence(noiseEx, 2, c.width, c.height);
        EXPECT_EQ(noiseEx->GetSize(&size).cx, 800);
        EXPECT_EQ(noiseEx->GetType(), 6);
        Drop();
    }
}

TEST_F(TalkCgImageNoiseTest, StretchesTheHalfWindowTwiceOverAtTheClassesScale) {
    WritePictures(64, 48);
    // 1280 wide: every texel of the window lands on two by two pixels, the filter left as it was.
    CNoiseProbe* layer = OpenWith<CNoiseProbe>(10);
    ASSERT_TRUE(layer->Load(1280, 960));
    for (int i = 0; i < 4; ++i) {
        layer->Update();
    }
    Device()->SetTextureFilter(0, 1, 1);
    Frame();
    const int sx = layer->SourceX(), sy = layer->SourceY();
    for (int y = 0; y < 48; y += 7) {
        for (int x = 0; x < 64; x += 5) {
            ASSERT_EQ(At(x, y), Texel(sx + x / 2, sy + y / 2)) << x << "," << y;
        }
    }
    EXPECT_EQ(At(64, 10), kBlack);
    EXPECT_EQ(At(10, 48), kBlack);
    EXPECT_EQ(Device()->GetStateCache().stages[0].magFilter, 1u);

    // 1024 and 800 wide: 1.6 and 1.25 times the window, linear filtering set and left set.
    struct Case {
        int type;
        int right, bottom;
    };
    for (const Case& c : {Case{1, 51, 38}, Case{12, 40, 30}}) {
        SCOPED_TRACE(c.type);
        Drop();
        OpenWith<CNoiseProbe>(c.type);
        ASSERT_TRUE(static_cast<CNoiseProbe*>(m_Layer.get())->Load(800, 600));
        Device()->SetTextureFilter(0, 1, 1);
        Frame();
        EXPECT_NE(At(c.right - 1, c.bottom - 1), kBlack);
        EXPECT_EQ(At(c.right + 1, 4), kBlack);
        EXPECT_EQ(At(4, c.bottom + 1), kBlack);
        EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, 2u);
        EXPECT_EQ(Device()->GetStateCache().stages[0].magFilter, 2u);
    }
}

TEST_F(TalkCgImageNoiseTest, DrawsNothingWithScreenEffectsOffOrAnUnknownClass) {
    WritePictures(64, 48);
    ASSERT_TRUE(OpenWith<CNoiseProbe>(0, false)->Load(1280, 720));
    Frame();
    EXPECT_TRUE(IsBlank());

    Drop();
    CNoiseProbe* layer = OpenWith<CNoiseProbe>(0);
    ASSERT_TRUE(layer->Load(1280, 720));
    m_Config.SetConfigData(53, 3);
    Frame();
    EXPECT_TRUE(IsBlank());
}

TEST_F(TalkCgImageNoiseTest, AFailedLoadHoldsNothingAndDrawsNothing) {
    CNoiseExProbe* layer = OpenWith<CNoiseExProbe>(0);
    EXPECT_FALSE(layer->Load(1280, 720));
    EXPECT_FALSE(layer->Load("missing.bmp", 1280, 720));
    Base::Graphics::Graphics2D::SIZE size;
    EXPECT_EQ(layer->GetSize(&size).cx, 0);
    EXPECT_EQ(size.cy, 0);
    layer->Update();
    EXPECT_EQ(layer->SourceX(), 0);
    Frame();
    EXPECT_TRUE(IsBlank());
    // A later good load shows the picture's corner again.
    WritePictures(64, 48);
    ASSERT_TRUE(layer->Load("grain.bmp", 1280, 720));
    Frame();
    EXPECT_EQ(At(0, 0), Texel(0, 0));
    EXPECT_TRUE(layer->DrawSmall());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
