// The picture-layer manager's properties and save mirror with recording layers: record writes and clamps,
// motions ending, the shake frame by frame, the motion blur, and a scene captured and rebuilt.
#include "tests/engine/gamelibrary/talk/TalkCgImageManagerFixture.h"

#include <gmock/gmock.h>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using ::testing::ElementsAre;
using GraphicsData = TalkCgImageManagerData::GraphicsData;

// Compares the two places a setter writes to. The layer gets the raw value, such as alpha 300 or
// blur -5, while the record keeps it within range, here 255 and 0.
TEST_F(TalkCgImageManagerTest, SettersReachTheLayerAndWriteTheRecordClamped) {
    ASSERT_TRUE(m_Manager->CreateCgImage(1, true, "a"));
    CLoggedLayer* layer = Layer(1);
    m_Manager->SetPos(1, 3, 4);
    m_Manager->SetAlpha(1, 300);
    m_Manager->SetBlur(1, -5);
    m_Manager->SetScale(1, 2.0f, 0.5f, 6, 7);
    m_Manager->SetRotate(1, 128, 8, 9);
    m_Manager->SetBlendMode(1, 2);
    m_Manager->SetShowMotion(1, 5, 30);
    m_Manager->SetWaveParam2(1, 11);
    EXPECT_EQ(layer->m_Alpha, 300);
    EXPECT_EQ(layer->m_Blur, -5);
    EXPECT_EQ(m_Manager->GetBlendMode(1), 2);
    EXPECT_EQ(m_Manager->GetPos(1).x, 3);

    const GraphicsData& r = *m_Manager->FindGraphicsData(1);
    EXPECT_EQ(r.m_Pos.y, 4);
    // One SetPos fills the current, base and restore positions of the record alike.
    EXPECT_EQ(r.m_BasePos.y, 4);
    EXPECT_EQ(r.m_RestorePos.x, 3);
    EXPECT_EQ(r.m_Alpha, 255);
    EXPECT_EQ(r.m_BaseAlpha, 255);
    // A blur that clamps to 0 is recorded as no blur at all.
    EXPECT_FALSE(r.m_Blur);
    EXPECT_EQ(r.m_BlurValue, 0);
    EXPECT_EQ(r.m_ScaleY, 0.5f);
    EXPECT_EQ(r.m_BaseScaleCenter.y, 7);
    EXPECT_EQ(r.m_RotateAngle, 128);
    EXPECT_EQ(r.m_BaseRotateCenter.x, 8);
    EXPECT_EQ(r.m_BlendMode, 2);
    EXPECT_EQ(r.m_ShowMotionFrames, 30);
    EXPECT_EQ(r.m_WaveParam[1], 11);

    // The mirror-only forms keep what they are given; a number without a layer answers with zeros.
    m_Manager->RecordAlpha(1, 300);
    EXPECT_EQ(m_Manager->FindGraphicsData(1)->m_Alpha, 300);
    EXPECT_EQ(m_Manager->GetAlpha(9), 0);
    EXPECT_EQ(m_Manager->GetSize(9).cx, 0);
    EXPECT_FALSE(m_Manager->IsMotion(9));
}

// Layer 1 plays its motion once and layer 2 loops. Eight updates outlast a motion of length 4, so
// the first has ended and its record moved to x = 100, while the looping one keeps the x = 10 set
// before it started.
TEST_F(TalkCgImageManagerTest, RecordTakesTheEndValuesOfAMotionThatEndsUnlessItLoops) {
    ASSERT_TRUE(m_Manager->CreateCgImage(1, true, "a"));
    ASSERT_TRUE(m_Manager->CreateCgImage(2, true, "b"));
    m_Manager->SetPos(1, 10, 20);
    m_Manager->SetPos(2, 10, 20);
    m_Manager->LoadMotion(1, "pos_x 100 0 4");
    m_Manager->LoadMotion2(2, "pos_x 50 0 4");
    // The base position takes the motion's end value on loading, before the motion has started.
    EXPECT_EQ(m_Manager->FindGraphicsData(1)->m_BasePos.x, 100);
    EXPECT_EQ(m_Manager->FindGraphicsData(1)->m_MotionFileName, "pos_x 100 0 4");
    m_Manager->StartMotion(1, false);
    m_Manager->StartMotion(2, true);
    for (int frame = 0; frame < 8; ++frame) {
        m_Manager->Update();
    }
    const GraphicsData& once = *m_Manager->FindGraphicsData(1);
    EXPECT_FALSE(once.m_MotionPlaying);
    EXPECT_EQ(once.m_Pos.x, 100);
    const GraphicsData& loop = *m_Manager->FindGraphicsData(2);
    EXPECT_TRUE(loop.m_MotionPlaying);
    EXPECT_EQ(loop.m_Pos.x, 10);
    // loop refers to the record itself, so the checks below see what StopMotion changes without
    // another lookup.
    m_Manager->StopMotion(2);
    EXPECT_FALSE(loop.m_MotionPlaying);
    EXPECT_EQ(loop.m_Pos.x, 10);

    // The forms without outputs write nothing for a number without a layer.
    m_Manager->RecordCgImage("gone", 3);
    m_Manager->LoadMotion(3, "pos_x 1 0 1");
    EXPECT_EQ(m_Manager->FindGraphicsData(3)->m_MotionFileName, "");
}

// One update into a motion of length 10 it is still running, so it is SetPos that ends it. The
// layer must then have alpha 0, the value the motion leads to.
TEST_F(TalkCgImageManagerTest, SetterStopsARunningMotionFirst) {
    ASSERT_TRUE(m_Manager->CreateCgImage(1, true, "a"));
    m_Manager->LoadMotion(1, "bright 0 0 10");
    m_Manager->StartMotion(1, false);
    m_Manager->Update();
    m_Manager->SetPos(1, 5, 5);
    EXPECT_FALSE(m_Manager->IsMotion(1));
    EXPECT_EQ(Layer(1)->m_Alpha, 0);
}

// A shake to start and the layer offsets expected after each following Update.
struct ShakeCase {
    int32_t type;
    int32_t amplitude;
    std::vector<std::pair<int32_t, int32_t>> offsets;
};

TEST_F(TalkCgImageManagerTest, EachShakeTypeMovesTheLayersFrameByFrame) {
    const ShakeCase cases[] = {
        {0, 0, {{2, 0}, {-2, 0}, {2, 0}}},
        {1, 5, {{0, 5}, {0, -5}, {0, 5}}},
        {2, 0, {{0, 0}, {12, 0}, {22, 0}, {29, 0}, {32, 0}}},
        {3, 0, {{0, 0}, {0, 12}, {0, 22}}},
        {4, 0, {{29, 0}, {0, 0}, {-24, 0}, {0, 0}, {18, 0}}},
        {5, 4, {{0, 3}, {0, 0}, {0, 0}}},
        {9, 0, {{0, 0}, {0, 0}}},
    };
    ASSERT_TRUE(m_Manager->CreateCgImage(1, true, "a"));
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(c.type);
        // Starts over whatever shake the row before left running, so each row must begin at its
        // own first offset.
        m_Manager->BeginShake(c.type, c.amplitude);
        for (auto [x, y] : c.offsets) {
            m_Manager->Update();
            EXPECT_EQ(Layer(1)->m_Shake.x, x);
            EXPECT_EQ(Layer(1)->m_Shake.y, y);
        }
    }
    // A decaying shake ends by itself and leaves no shake in the mirror.
    EXPECT_TRUE(m_Manager->IsShake());
    m_Manager->BeginShake(5, 4);
    for (int frame = 0; frame < 3; ++frame) {
        m_Manager->Update();
    }
    EXPECT_FALSE(m_Manager->IsShake());
    EXPECT_FALSE(m_Manager->CaptureData().m_Shake);
}

// A soft end lets the wave run on to its zero point, while a hard end stops it in the same call.
TEST_F(TalkCgImageManagerTest, SoftShakeEndWaitsForThePhaseZeroAndHardEndIsAtOnce) {
    ASSERT_TRUE(m_Manager->CreateCgImage(1, true, "a"));
    m_Manager->BeginShake(2);
    m_Manager->Update();
    m_Manager->Update();
    m_Manager->EndShake(true);
    // The record drops the shake at once, although the layers still move until the wave is done.
    EXPECT_FALSE(m_Manager->CaptureData().m_Shake);
    int frames = 0;
    while (m_Manager->IsShake() && frames < 100) {
        m_Manager->Update();
        ++frames;
    }
    // Two of the sixteen phases have been played. The other fourteen take 14 updates, and the 15th
    // finds phase zero and ends the shake.
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(Layer(1)->m_Shake.x, 0);

    m_Manager->BeginShake(0);
    m_Manager->Update();
    m_Manager->EndShake(false);
    EXPECT_FALSE(m_Manager->IsShake());
    m_Manager->Update();
    EXPECT_EQ(Layer(1)->m_Shake.x, 0);
}

// Runs each random type twice from the same seed and expects equal offsets, then checks them
// against the range allowed for each frame.
TEST_F(TalkCgImageManagerTest, RandomShakesFollowTheSeedWithinTheirRange) {
    auto offsets = [this](int32_t type) {
        // A new manager under the fixed clock seed starts the random numbers over; reusing the old
        // one would carry on its sequence. Its kinds are the real ones again, so the image kind
        // has to be replaced once more.
        m_Manager = std::make_unique<CTalkCgImageManager>(&m_Config, nullptr);
        Record(0);
        EXPECT_TRUE(m_Manager->CreateCgImage(1, true, "a"));
        m_Manager->BeginShake(type, 10);
        std::vector<std::pair<int32_t, int32_t>> seen;
        for (int frame = 0; frame < 8; ++frame) {
            m_Manager->Update();
            seen.emplace_back(Layer(1)->m_Shake.x, Layer(1)->m_Shake.y);
        }
        return seen;
    };
    for (int32_t type : {6, 7, 8}) {
        SCOPED_TRACE(type);
        const auto first = offsets(type);
        EXPECT_EQ(first, offsets(type));
        int step = 0;
        for (auto [x, y] : first) {
            // For types 6 and 7 the range stays at -10 up to but not including 10. For type 8 it
            // shrinks by 4 in width per frame: -8 to below 8 on the second frame, and nothing but
            // 0 from the sixth on.
            const int32_t f = type == 8 ? std::max(0, 20 - step) : 20;
            const int32_t g = type == 8 ? std::max(0, 10 - step / 2) : 10;
            EXPECT_GE(x, -g);
            // The lower limit of 1 keeps the check satisfiable once the range has shrunk to
            // nothing, where x must be 0.
            EXPECT_LT(x, std::max(1, f - g));
            EXPECT_GE(y, -g);
            step += 4;
        }
    }
}

// With the setting off no blur runs, yet beginning and ending it still change the record, which is
// what a save takes over.
TEST_F(TalkCgImageManagerTest, MotionBlurFollowsTheScreenEffectsSettingAndIsRecorded) {
    m_Config.SetConfigData(1, 0);
    EXPECT_TRUE(m_Manager->BeginMotionBlur(77));
    EXPECT_FALSE(m_Manager->IsMotionBlur());
    EXPECT_TRUE(m_Manager->CaptureData().m_MotionBlur);
    EXPECT_EQ(m_Manager->CaptureData().m_MotionBlurLevel, 77);
    m_Manager->EndMotionBlur(10);
    EXPECT_FALSE(m_Manager->CaptureData().m_MotionBlur);
    m_Manager->RecordBeginMotionBlur(5);
    EXPECT_TRUE(m_Manager->CaptureData().m_MotionBlur);
    m_Manager->RecordReleaseMotionBlur();
    EXPECT_FALSE(m_Manager->CaptureData().m_MotionBlur);
}

// These calls write a record and make no layer. The second rain replaces the first and goes to the
// end of the list, so 9997 comes last and holds 9 instead of 3.
TEST_F(TalkCgImageManagerTest, MirrorOnlyPlacementsWriteFreshRecordsWithoutLayers) {
    m_Manager->RecordCgRain(1, 2, 3);
    m_Manager->RecordCgRainEx(1, 2, 3, 4, 5);
    m_Manager->RecordCgMovie("m.wmv", 6);
    m_Manager->RecordCgRain(7, 8, 9);
    EXPECT_EQ(m_Manager->GetCg(9997), nullptr);
    EXPECT_EQ(RecordedLayers(), (std::vector<int32_t>{9996, 104, 9997}));
    EXPECT_EQ(m_Manager->FindGraphicsData(9997)->m_RainParams[2], 9);
    EXPECT_EQ(m_Manager->FindGraphicsData(9996)->m_RainExParams45.y, 5);
    EXPECT_EQ(m_Manager->FindGraphicsData(104)->m_MovieParam, 6);
    EXPECT_EQ(m_Manager->FindGraphicsData(104)->m_Type, 13);
}

// Captures a scene of five layers with a motion, a shake and a blur, then rebuilds it in the same
// manager. The animation on layer 6 and the zangeki layer are in the saved list but are not made
// again.
TEST_F(TalkCgImageManagerTest, RestoreRebuildsTheCapturedSceneInOrder) {
    ASSERT_TRUE(m_Manager->CreateCgImage(2, true, "bg"));
    ASSERT_TRUE(m_Manager->CreateCgColor(1, true, 0xFF102030u, 64, 32));
    ASSERT_TRUE(m_Manager->CreateCgText(5, true, "t", 1, 2, 3, 4, 5, 6));
    ASSERT_TRUE(m_Manager->CreateCgAnime2(6, "anime", 1, false));
    ASSERT_TRUE(m_Manager->CreateCgZangeki(1, 2, 3));
    m_Manager->ShowNow(2);
    m_Manager->SetPos(2, 40, 50);
    m_Manager->SetAlpha(2, 128);
    m_Manager->SetWave(5, true);
    m_Manager->SetWaveParam3(5, 9);
    m_Manager->LoadMotion(1, "pos_y 100 0 50");
    m_Manager->StartMotion(1, true);
    for (int frame = 0; frame < 6; ++frame) {
        m_Manager->Update();
    }
    m_Manager->BeginShake(3, 7);
    m_Manager->BeginMotionBlur(40);
    const TalkCgImageManagerData saved = m_Manager->CaptureData();
    EXPECT_EQ(saved.m_GraphicsDataList.size(), 5u);
    EXPECT_EQ(m_Manager->FindGraphicsData(1)->m_MotionFrame, Layer(1)->GetMotionFrame());

    // Empties the log, so that the lines checked next come from the restore.
    Take();
    m_Manager->RestoreData(saved);
    // The matcher ignores order and extra lines, such as those of the old layers ending. The
    // colour layer has no name, hence the two spaces after its code.
    EXPECT_THAT(Take(), ::testing::IsSupersetOf({"create 0 bg 0,0,0,0,0,0 00000000 0 0", "show bg",
                                                 "create 3  64,32,0,0,0,0 FF102030 0 0",
                                                 "create 14 t 1,2,3,4,5,6 00000000 0 0"}));
    // The order is that of creation, with layer 2 before layer 1, and not that of the numbers.
    EXPECT_EQ(RecordedLayers(), (std::vector<int32_t>{2, 1, 5}));
    EXPECT_EQ(m_Manager->GetCg(6), nullptr);
    EXPECT_EQ(m_Manager->GetCg(CTalkCgImageManager::kZangekiLayer), nullptr);
    // The layer is newly made, so its own log holds just the saved properties being applied, in
    // this order.
    EXPECT_THAT(Layer(2)->m_Log, ElementsAre("SetPos(40,50)@0", "SetRotate(0,0,0)@0", "SetScale(1,1,0,0)@0",
                                             "SetAlpha(128)@0", "SetBlur(0)@0"));
    EXPECT_EQ(m_Manager->GetPos(2).x, 40);
    EXPECT_EQ(m_Manager->GetAlpha(2), 128);
    EXPECT_TRUE(m_Manager->IsWave(5));
    EXPECT_TRUE(m_Manager->IsMotion(1));
    // The looping motion picks up at the frame reached after the six updates and does not start
    // again from 0.
    EXPECT_EQ(m_Manager->GetMotionFrame(1), 6);
    EXPECT_TRUE(m_Manager->IsShake());
    EXPECT_EQ(m_Manager->CaptureData().m_ShakeAmplitude, 7);
    EXPECT_TRUE(m_Manager->CaptureData().m_MotionBlur);

    // The same scene with just the shake kind changed to 8, the type whose range shrinks to
    // nothing, must come back without a shake.
    TalkCgImageManagerData decaying = saved;
    decaying.m_ShakeKind = 8;
    m_Manager->RestoreData(decaying);
    EXPECT_FALSE(m_Manager->IsShake());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
