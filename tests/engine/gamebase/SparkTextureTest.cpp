// The spark task on the headless device, read back: which picture a seed picks, where a spark lies, its
// fading and its lifetime as drawn.
#include "engine/gamebase/SparkTexture.h"

#include "engine/base/math/Random.h"
#include "platform/system/Clock.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Base::Graphics::Graphics3D::D3DTest;

using CorvelTest::kBlack;
constexpr int kWidth = 64;

// A seed whose generator's first number has the given lowest bit.
uint32_t SeedPicking(bool first) {
    for (uint32_t seed = 1;; ++seed) {
        Base::Math::CRandom random;
        random.SetSeed(seed);
        if (((random.GenRand() & 1) != 0) == first) {
            return seed;
        }
    }
}

// What an additive draw of a full channel adds at a fade level: the source colour times itself.
int Added(int fade) {
    return fade * fade / 255;
}

class SparkTextureTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(kWidth, 48);
        // The first picture is a wide red bar, the second a tall blue one.
        WriteBmp("zanobj/zan006-000", 10, 6, std::vector<uint32_t>(60, 0xFFFF0000));
        WriteBmp("zanobj/zan006-001", 6, 10, std::vector<uint32_t>(60, 0xFF0000FF));
        m_Here.emplace(m_Folder.Host());
    }
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        m_Here.reset();
        D3DTest::TearDown();
    }
    void Frame(CSparkTexture& sparks) {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        sparks.Draw();
        Device()->EndScene();
        m_Target = ReadTarget();
    }
    uint32_t At(int x, int y) const { return m_Target[static_cast<size_t>(y * kWidth + x)]; }

    std::optional<CorvelTest::CurrentFolder> m_Here;
    std::vector<uint32_t> m_Target;
};

TEST_F(SparkTextureTest, TheSeedPicksThePictureCentredOnThePoint) {
    struct Case {
        bool first;
        int shift; // of the picture's only channel
        int left, top, right, bottom;
    };
    for (const Case& c : {Case{true, 16, 15, 17, 25, 23}, Case{false, 0, 17, 15, 23, 25}}) {
        Platform::System::SetClockSeedOverride(SeedPicking(c.first));
        CSparkTexture sparks;
        sparks.AddSpark(20, 20);
        Frame(sparks);
        for (const uint32_t pixel : {At(c.left, c.top), At(c.right - 1, c.bottom - 1)}) {
            EXPECT_NEAR(static_cast<int>((pixel >> c.shift) & 0xFF), Added(248), 2) << c.first;
            EXPECT_EQ(pixel & ~(0xFFu << c.shift), kBlack) << c.first;
        }
        EXPECT_EQ(At(c.left - 1, c.top), kBlack) << c.first;
        EXPECT_EQ(At(c.right, c.top), kBlack) << c.first;
        EXPECT_EQ(At(c.left, c.bottom), kBlack) << c.first;
        EXPECT_EQ(At(c.left, c.top - 1), kBlack) << c.first;
    }
}

TEST_F(SparkTextureTest, FadesOutOverThirtyDrawsAndMovesWithTheOffsets) {
    Platform::System::SetClockSeedOverride(SeedPicking(true));
    CSparkTexture sparks;
    sparks.AddSpark(20, 20);
    sparks.m_OffsetX = 5;
    sparks.m_OffsetY = -3;
    for (int draw = 1; draw <= 31; ++draw) {
        Frame(sparks);
        const int fade = 256 - 256 * std::min(draw, 30) / 30;
        EXPECT_NEAR(static_cast<int>((At(20, 14) >> 16) & 0xFF), Added(fade), 2) << draw;
        EXPECT_EQ(At(19, 14), kBlack) << draw;
        EXPECT_EQ(At(20, 13), kBlack) << draw;
    }
}

TEST_F(SparkTextureTest, ASparkIsGoneThirtyFiveUpdatesAfterItWasAdded) {
    Platform::System::SetClockSeedOverride(SeedPicking(true));
    CSparkTexture sparks;
    sparks.AddSpark(20, 20);
    for (int i = 0; i < 10; ++i) {
        sparks.Update();
    }
    sparks.AddSpark(40, 30);
    for (int i = 0; i < 24; ++i) {
        sparks.Update();
    }
    EXPECT_EQ(sparks.GetSparkCount(), 2u);
    Frame(sparks); // the first fade step of both: the updates do not fade them
    EXPECT_NEAR(static_cast<int>((At(20, 20) >> 16) & 0xFF), Added(248), 2);
    EXPECT_NEAR(static_cast<int>((At(40, 30) >> 16) & 0xFF), Added(248), 2);
    sparks.Update();
    EXPECT_EQ(sparks.GetSparkCount(), 1u);
    Frame(sparks);
    EXPECT_EQ(At(20, 20), kBlack);
    EXPECT_NE(At(40, 30), kBlack);
    for (int i = 0; i < 10; ++i) {
        sparks.Update();
    }
    EXPECT_EQ(sparks.GetSparkCount(), 0u);
}

TEST_F(SparkTextureTest, WithoutItsPicturesASparkDrawsNothing) {
    m_Here.emplace(m_Folder.Host() / "zanobj");
    CSparkTexture sparks;
    sparks.AddSpark(20, 20);
    Frame(sparks);
    EXPECT_EQ(At(20, 20), kBlack);
    for (int i = 0; i < 35; ++i) {
        sparks.Update();
    }
    EXPECT_EQ(sparks.GetSparkCount(), 0u);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
