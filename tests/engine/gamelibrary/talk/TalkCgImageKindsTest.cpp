// The manager's placement of every landed layer kind on the headless device: the real class made from the
// placement's arguments, those arguments in the layer's record, and a particle emitter already run when shown.
#include "engine/gamelibrary/effects/TalkCgImageAnime2.h"
#include "engine/gamelibrary/effects/TalkCgImageAnimeEx.h"
#include "engine/gamelibrary/effects/TalkCgImageBoobAnime.h"
#include "engine/gamelibrary/effects/TalkCgImageEye.h"
#include "engine/gamelibrary/effects/TalkCgImageGlasses2.h"
#include "engine/gamelibrary/effects/TalkCgImageNoiseEx.h"
#include "engine/gamelibrary/effects/TalkCgImageParticle1.h"
#include "engine/gamelibrary/effects/TalkCgImageRain.h"
#include "engine/gamelibrary/effects/TalkCgImageRainEx.h"
#include "engine/gamelibrary/effects/TalkCgImageSand.h"
#include "engine/gamelibrary/effects/TalkCgImageScrollY.h"
#include "engine/gamelibrary/talk/TalkCgImageManager.h"
#include "platform/system/Clock.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using GraphicsData = TalkCgImageManagerData::GraphicsData;

// Puts a real manager on the opened test device and fills a folder with small pictures and
// scripts, so a test needs little more than a placement call and a file name. The clock seed and
// the eye class's shared random state outlive a single test, so both are set up here and put back
// in teardown. Teardown drops the manager before the base fixture takes down what the manager was
// built on.
class TalkCgImageKindsTest : public LayerDeviceTest {
protected:
    void SetUp() override {
        LayerDeviceTest::SetUp();
        ::Platform::System::SetClockSeedOverride(4711u);
        // The reset follows the seed override, so whether the reset or a later first use draws the
        // seed, it finds the fixed one.
        CTalkCgImageEye::ResetSharedRandom();
        SetWindowType(m_Config, 0);
        Open(kWidth, kHeight);
        m_Images = std::make_unique<CTalkCgImageManager>(&m_Config, &m_Pool);
        // One buffer of 4096 red pixels feeds the pictures below as slices from its start. None
        // may need more than that: the noise picture takes 64 * 48 = 3072 and the part pictures
        // take all 4096.
        const std::vector<uint32_t> red(64 * 64, kRed);
        WriteBmp("pic", 16, 8, std::vector<uint32_t>(red.begin(), red.begin() + 16 * 8));
        // The width of 40 divides evenly by the four cells the strip placements ask for, 10 pixels
        // each.
        WriteBmp("strip", 40, 8, std::vector<uint32_t>(red.begin(), red.begin() + 40 * 8));
        WriteBmp("cells", 16, 8, std::vector<uint32_t>(red.begin(), red.begin() + 16 * 8));
        // The script names cells.bmp, and eye.txt below names face.bmp and eyes.bmp, so these
        // pictures must be in the folder before a layer is made from either script.
        m_Folder.Write("anime.txt", "#anime_text\n#init cells.bmp 2 1\n#frame 0 0 0 0 0 255 1\n");
        WriteBmp("face", 16, 8, std::vector<uint32_t>(red.begin(), red.begin() + 16 * 8));
        WriteBmp("eyes", 12, 4, std::vector<uint32_t>(red.begin(), red.begin() + 12 * 4));
        m_Folder.Write("eye.txt", "#eye_anime_sc\n#base face.bmp\n#eye eyes.bmp 3 1 4 2\n");
        WriteBmp("sys/noise2_small", 64, 48, std::vector<uint32_t>(red.begin(), red.begin() + 64 * 48));
        for (int kind = 0; kind < 3; ++kind) {
            WriteBmp("parts/0_000_00" + std::to_string(kind), 64, 64, red);
        }
        WriteBmp("sys/rain", 404, 6, std::vector<uint32_t>(404 * 6, kWhite));
    }
    void TearDown() override {
        m_Images.reset();
        LayerDeviceTest::TearDown();
        CTalkCgImageEye::ResetSharedRandom();
        ::Platform::System::SetClockSeedOverride(std::nullopt);
    }

    GameBase::CTexturePool m_Pool;
    // Declared after the pool it points to, so it is also destroyed before the pool if teardown
    // has not done so.
    std::unique_ptr<CTalkCgImageManager> m_Images;
};

// Emitter settings for tests that care about the placement and not the picture; the 1000 is looked
// up again in the recorded copy.
ParticleInitializeInfo Particles() {
    ParticleInitializeInfo info;
    info.m_Scaled[0] = 1.0f;
    info.m_Values[2] = 1000;
    return info;
}

// One row of the placement table: how to place a kind, and what the layer and its record must show
// afterwards.
struct KindCase {
    int32_t code;
    // A reference is enough, as type_info objects live until the program ends.
    const std::type_info& type;
    std::function<bool(CTalkCgImageManager&, int32_t layer)> place;
    // The file name expected in the record, empty for kinds placed without a file.
    std::string name;
    // Checks the arguments particular to the kind. It may be null, and the loop tests for that
    // because calling an empty std::function throws.
    std::function<void(const GraphicsData&)> record;
};

// Runs all rows through one manager, so the layers of earlier rows are still placed while later
// ones are made. A new kind needs a row here and its files in the fixture.
TEST_F(TalkCgImageKindsTest, EveryLandedKindIsPlacedAsItsClassWithItsArgumentsRecorded) {
    const KindCase cases[] = {
        {1, typeid(CTalkCgImageAnimeEx),
         [](CTalkCgImageManager& m, int32_t n) {
             return m.CreateCgAnimeEx(n, true, "strip.bmp", 4, 3, true);
         },
         "strip.bmp",
         [](const GraphicsData& r) {
             EXPECT_EQ(r.m_CellCount, 4);
             EXPECT_EQ(r.m_CellFrames, 3);
             EXPECT_TRUE(r.m_AnimeFlag);
         }},
        {2, typeid(CTalkCgImageAnime2),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgAnime2(n, "anime.txt", 500, true); },
         "anime.txt",
         [](const GraphicsData& r) {
             // The 500 lands in the same record field as the strip animation's updates per cell.
             EXPECT_EQ(r.m_CellFrames, 500);
             EXPECT_TRUE(r.m_AnimeFlag);
         }},
        {4, typeid(CTalkCgImageNoise),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgNoise(n, true, 1280, 720); }, "",
         [](const GraphicsData& r) {
             EXPECT_EQ(r.m_Size.x, 1280);
             EXPECT_EQ(r.m_Size.y, 720);
         }},
        {5, typeid(CTalkCgImageNoiseEx),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgNoiseEx(n, false, "pic.bmp", 800, 600); },
         "pic.bmp",
         [](const GraphicsData& r) {
             EXPECT_EQ(r.m_Size.x, 800);
             EXPECT_EQ(r.m_Size.y, 600);
         }},
        {6, typeid(CTalkCgImageScrollX),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgScrollX(n, true, "pic.bmp", 1.5f); },
         "pic.bmp", [](const GraphicsData& r) { EXPECT_EQ(r.m_ScrollSpeedX, 1.5f); }},
        {7, typeid(CTalkCgImageScrollY),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgScrollY(n, true, "pic.bmp", -2.0f); },
         "pic.bmp", [](const GraphicsData& r) { EXPECT_EQ(r.m_ScrollSpeedY, -2.0f); }},
        {8, typeid(CTalkCgImageSand),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgSand(n, true, 200, 10, 300); }, "",
         [](const GraphicsData& r) {
             EXPECT_EQ(r.m_SandParams[0], 200);
             EXPECT_EQ(r.m_SandParams[1], 10);
             EXPECT_EQ(r.m_SandParams[2], 300);
         }},
        {9, typeid(CTalkCgImageRain),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgRain(n, true, 150, 5, 400); }, "",
         [](const GraphicsData& r) {
             EXPECT_EQ(r.m_RainParams[0], 150);
             EXPECT_EQ(r.m_RainParams[1], 5);
             EXPECT_EQ(r.m_RainParams[2], 400);
         }},
        {10, typeid(CTalkCgImageRainEx),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgRainEx(n, true, 100, 7, 300, 320, 240); },
         "",
         [](const GraphicsData& r) {
             EXPECT_EQ(r.m_RainExParams[0], 100);
             EXPECT_EQ(r.m_RainExParams[1], 7);
             EXPECT_EQ(r.m_RainExParams[2], 300);
             // The last two arguments are kept apart from the first three, as a pair of their own.
             EXPECT_EQ(r.m_RainExParams45.x, 320);
             EXPECT_EQ(r.m_RainExParams45.y, 240);
         }},
        {15, typeid(CTalkCgImageParticle1),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgParticle1(n, true, 2, Particles()); }, "",
         [](const GraphicsData& r) {
             EXPECT_EQ(r.m_ParticleKind, 2);
             EXPECT_EQ(r.m_ParticleInfo.m_Values[2], 1000);
         }},
        {16, typeid(CTalkCgImageEye),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgEye(n, "eye.txt"); }, "eye.txt", nullptr},
        {17, typeid(CTalkCgImageGlasses2),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgGlasses2(n, "pic.bmp"); }, "pic.bmp",
         nullptr},
        {18, typeid(CTalkCgImageBoobAnime),
         [](CTalkCgImageManager& m, int32_t n) { return m.CreateCgBoobAnime(n, "pic.bmp"); }, "pic.bmp",
         nullptr},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Gives each kind a number of its own, from 21 for code 1 to 38 for code 18, so no row
        // replaces the layer of another.
        const int32_t layer = 20 + c.code;
        ASSERT_TRUE(c.place(*m_Images, layer));
        ITalkCgImageTaskBase* made = m_Images->GetCg(layer);
        ASSERT_NE(made, nullptr);
        // typeid compares the exact class; a dynamic_cast would also accept a class derived from
        // the expected one.
        EXPECT_EQ(typeid(*made), c.type);
        const GraphicsData* record = m_Images->FindGraphicsData(layer);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_Type, c.code);
        EXPECT_EQ(record->m_FileName, c.name);
        if (c.record) {
            c.record(*record);
        }
    }
}

// Places the same strip with one and with three updates per cell and measures how long each layer
// stays on its first cell.
TEST_F(TalkCgImageKindsTest, TheCellAndFrameCountsReachTheFrameAnimation) {
    ASSERT_TRUE(m_Images->CreateCgAnimeEx(1, true, "strip.bmp", 4, 1, false));
    ASSERT_TRUE(m_Images->CreateCgAnimeEx(2, true, "strip.bmp", 4, 3, false));
    auto* quick = dynamic_cast<CTalkCgImageAnimeEx*>(m_Images->GetCg(1));
    auto* slow = dynamic_cast<CTalkCgImageAnimeEx*>(m_Images->GetCg(2));
    ASSERT_NE(quick, nullptr);
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->GetFrameCount(), 4);
    auto updatesToSecondCell = [](CTalkCgImageAnimeEx& anime) {
        int updates = 0;
        // The cap ends the loop when an animation never leaves cell 0. Two stuck layers would both
        // give 100, which still fails the comparison below.
        while (anime.GetCurrentFrame() == 0 && updates < 100) {
            anime.Update();
            ++updates;
        }
        return updates;
    };
    // Three updates per cell against one.
    EXPECT_EQ(updatesToSecondCell(*slow), updatesToSecondCell(*quick) + 2);
}

// Draws the same burst twice: from a layer created directly, where it must be visible, and from
// one the manager placed, where it must already have faded. The first half is the control, since a
// blank frame alone could also mean that the burst never draws.
TEST_F(TalkCgImageKindsTest, AParticleLayerIsPlacedWithItsEmitterAlreadyRun) {
    // A one-shot burst from (40, 30) of white particles fading in 85 updates.
    ParticleInitializeInfo burst;
    burst.m_TextureFileName[0] = "white.bmp";
    burst.m_Scaled[0] = 1.0f;
    burst.m_Values[2] = 34;
    burst.m_Floats[0] = 40.0f;
    burst.m_Floats[1] = 30.0f;
    WriteBmp("white", 6, 6, std::vector<uint32_t>(36, kWhite));
    auto frame = [this](ITalkCgImageTaskBase& layer) {
        // Both layers get full alpha, so a blank frame cannot come from a layer that is merely
        // transparent.
        layer.SetAlpha(255);
        // A failed ASSERT leaves just this lambda; the test goes on with the target read before.
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        layer.Draw();
        Device()->EndScene();
        m_Target = ReadTarget();
    };
    CTalkCgImageParticle1 fresh;
    // The manager is not involved here, so the configuration is handed over by hand before Create.
    fresh.m_pConfigData = &m_Config;
    ASSERT_TRUE(fresh.Create(0, burst));
    frame(fresh);
    ASSERT_EQ(At(40, 30), kWhite);

    ASSERT_TRUE(m_Images->CreateCgParticle1(1, true, 0, burst));
    frame(*m_Images->GetCg(1));
    // Same kind and same settings as the fresh layer, so the difference comes from the updates run
    // during placement.
    EXPECT_TRUE(IsBlank());
}

// Each call uses its own layer number, so the loop at the end can tell which kind left something
// behind.
TEST_F(TalkCgImageKindsTest, APictureKindThatCannotLoadLeavesNoLayerAndNoRecord) {
    EXPECT_FALSE(m_Images->CreateCgAnimeEx(1, true, "none.bmp", 2, 1, false));
    EXPECT_FALSE(m_Images->CreateCgAnime2(2, "none.txt", 1000, true));
    EXPECT_FALSE(m_Images->CreateCgEye(3, "none.txt"));
    EXPECT_FALSE(m_Images->CreateCgGlasses2(4, "none.bmp"));
    EXPECT_FALSE(m_Images->CreateCgBoobAnime(5, "none.bmp"));
    EXPECT_FALSE(m_Images->CreateCgScrollX(6, true, "none.bmp", 1.0f));
    // The particle kind takes no file name, so it is made to fail by its kind number: the fixture
    // writes part pictures 0 to 2, and 9 is none of them.
    EXPECT_FALSE(m_Images->CreateCgParticle1(7, true, 9, Particles()));
    for (int32_t layer = 1; layer <= 7; ++layer) {
        EXPECT_EQ(m_Images->GetCg(layer), nullptr) << layer;
        EXPECT_EQ(m_Images->FindGraphicsData(layer), nullptr) << layer;
    }
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
