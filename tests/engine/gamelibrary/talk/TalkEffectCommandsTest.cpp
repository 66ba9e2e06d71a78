// The screen-effect commands on recording layers: flashes and their waits, noise, shakes, weather with its
// second layers, the slash and its wait, motion blur, particles, waves and movies.
#include "tests/engine/gamelibrary/talk/TalkCommandsFixture.h"

#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/gamelibrary/talk/TalkEffectCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

// Runs the screen-effect commands against a talk manager whose layers record what is asked of
// them, either as single command objects or as script text. After each step the tests compare the
// layers created, the calls logged, the records kept for saving and the wait left to the script.
// Where a test checks that a layer is gone, it runs Cut after the end command first. The flash
// arithmetic is tested apart from this fixture, straight on its function.
class TalkEffectCommandsTest : public TalkCommandsTest {
protected:
    CTalkCgImageManager& Images() { return *m_Manager->GetCgImageManager(); }
    // The picture's name comes from its layer, so layer 111 gets "p111". Tests use it to put
    // something in place for an end command to remove or for a wave to act on.
    void Place(std::initializer_list<int32_t> layers) {
        for (int32_t layer : layers) {
            Images().CreateCgImage(layer, true, "p" + std::to_string(layer));
        }
    }
};

TEST(TalkFlashTimes, TheWaitModeChoosesHowMuchOfTheFlashHoldsTheScript) {
    struct Case {
        // The values by index: 0 is the hold in ms, 4 and 6 switch the fade-in and fade-out, 5 and
        // 7 are their lengths, 8 is the wait mode and 9 the length used by mode 4. With parts of
        // 6, 30 and 12 frames, mode 1 waits 6, mode 2 waits 6 + 30 = 36, mode 3 the whole 48, and
        // mode 4 its own 60.
        std::vector<int32_t> ints;
        int32_t fadeIn, hold, fadeOut, total, wait;
    };
    // 60 fps: 100 ms are 6 frames, 200 ms 12, 500 ms 30, 1000 ms 60.
    const std::vector<Case> cases = {
        {{500, 0, 0, 0, 1, 100, 1, 200, 0}, 6, 30, 12, 48, 0},
        {{500, 0, 0, 0, 1, 100, 1, 200, 1}, 6, 30, 12, 48, 6},
        {{500, 0, 0, 0, 1, 100, 1, 200, 2}, 6, 30, 12, 48, 36},
        {{500, 0, 0, 0, 1, 100, 1, 200, 3}, 6, 30, 12, 48, 48},
        {{500, 0, 0, 0, 1, 100, 1, 200, 4, 1000}, 6, 30, 12, 48, 60},
        // Without a fade-in or fade-out their parts are -1 and count as nothing.
        {{500, 0, 0, 0, 0, 100, 1, 200, 3}, -1, 30, 12, 42, 42},
        {{500, 0, 0, 0, 1, 100, 0, 200, 3}, 6, 30, -1, 36, 36},
    };
    for (const Case& c : cases) {
        ScriptCommand command;
        // Only the leading values are overwritten; a nine-value case leaves ints[9] as the command
        // was constructed.
        std::copy(c.ints.begin(), c.ints.end(), command.ints.begin());
        const TalkFlashTimes times = MakeTalkFlashTimes(command, 60);
        EXPECT_EQ(times.fadeIn, c.fadeIn) << c.ints[8];
        EXPECT_EQ(times.hold, c.hold) << c.ints[8];
        EXPECT_EQ(times.fadeOut, c.fadeOut) << c.ints[8];
        EXPECT_EQ(times.total, c.total) << c.ints[8];
        EXPECT_EQ(times.wait, c.wait) << c.ints[8];
    }
}

TEST_F(TalkEffectCommandsTest, APlainFlashWritesItsColourAndHoldsThe120MsBeyondIt) {
    Config().SetConfigData(1, 1);
    MakeRecording();
    // This is a reference to settings that outlive the test, so the last line resets them through
    // it; otherwise the flash colour would carry over into whatever runs next.
    auto& colors = Base::Graphics::Graphics3D::GetFlushColorSettings();
    // The red value 0x1FF is cut to its low byte 0xFF and the alpha is full, giving 0xFFFF2030.
    // The flash itself lasts 0 ms, so the wait is the extra 120 ms alone: 7.2 frames at 60 fps,
    // cut to 7.
    EXPECT_EQ(Object(50).Execute(Command(50, {0, 0x1FF, 0x20, 0x30})), 1);
    EXPECT_EQ(colors.color, 0xFFFF2030u);
    EXPECT_EQ(m_Manager->GetData().m_WaitFrames, 7);
    EXPECT_TRUE(Images().IsTransition());
    // The effect speed scales the wait.
    Config().SetConfigData(9, 50);
    // 1000 ms and the extra 120 ms make about 67 frames; half of that, cut to a whole number, is
    // 33.
    EXPECT_EQ(Object(50).Execute(Command(50, {1000})), 1);
    EXPECT_EQ(m_Manager->GetData().m_WaitFrames, 33);

    // A fading flash takes its colour apart; wait mode 0 holds nothing.
    Config().SetConfigData(9, 100);
    EXPECT_EQ(Object(50).Execute(Command(50, {500, 10, 20, 30, 1, 100, 1, 200, 0})), 1);
    EXPECT_EQ(colors.red, 10);
    EXPECT_EQ(colors.green, 20);
    EXPECT_EQ(colors.blue, 30);
    EXPECT_EQ(m_Manager->GetData().m_WaitFrames, 0);
    EXPECT_TRUE(Images().IsTransition());
    // Mode 2 holds for the fade-in and the hold, 6 + 30 = 36 frames; the extra 120 ms of a plain
    // flash are not added to a fading one.
    EXPECT_EQ(Object(50).Execute(Command(50, {500, 10, 20, 30, 1, 100, 1, 200, 2})), 1);
    EXPECT_EQ(m_Manager->GetData().m_WaitFrames, 36);
    colors = {};
}

TEST_F(TalkEffectCommandsTest, NoiseWeatherAndTheirEndsUseTheirFixedLayers) {
    MakeRecording();
    Run("BeginNoise\nBeginSand 1 2 3\nBeginRain 4 5 6\nBeginRainEx 7 8 9 10 11\nBeginFog\n");
    // The layers take the first two script values in swapped order: BeginSand 1 2 3 arrives as
    // 2,1,3 and BeginRainEx 7 8 9 10 11 as 8,7,9,10,11. BeginFog adds no entry to this list.
    EXPECT_EQ(Created(), (std::vector<std::string>{
                             "create 4  1280,720,0,0,0,0 00000000 0 0", "create 8  2,1,3,0,0,0 00000000 0 0",
                             "create 9  5,4,6,0,0,0 00000000 0 0", "create 10  8,7,9,10,11,0 00000000 0 0"}));
    Cut();
    for (int32_t layer : {10000, 9998, 9997, 9996}) {
        EXPECT_NE(Layer(layer), nullptr) << layer;
    }
    // The ends take the second layers with them, whether there or not.
    Place({111, 112, 113, 114, 9999});
    Run("EndNoise\nEndSand\nEndRain\nEndRainEx\nEndFog\n");
    Cut();
    for (int32_t layer : {10000, 9999, 9998, 9997, 9996, 111, 112, 113, 114}) {
        EXPECT_EQ(Layer(layer), nullptr) << layer;
    }
    Run("BeginNoise2 \"noise.bmp\"\nEndSand\n");
    EXPECT_EQ(Created(), std::vector<std::string>{"create 5 noise.bmp 1280,720,0,0,0,0 00000000 0 0"});
}

TEST_F(TalkEffectCommandsTest, AShakeReplacesTheRunningOneAndTheDecayingKindsAreSkippedWhileSkipping) {
    // With setting 7 at 0 skip mode passes unread commands too; at 1 it would stop before them,
    // and these scripts have not been read.
    Config().SetConfigData(7, 0);
    MakeRecording();
    Run("BeginShake 2 10\n");
    EXPECT_TRUE(Images().IsShake());
    m_Manager->SetSkipMode(true);
    for (int kind : {4, 5, 6}) {
        // The plain shake is started first in each round, so that finding no shake afterwards
        // proves two things: the decaying kind ended the running one and did not start itself.
        Run("BeginShake 2 10\nBeginShake " + std::to_string(kind) + " 10\n");
        EXPECT_FALSE(Images().IsShake()) << kind;
    }
    Run("BeginShake 7 10\n");
    EXPECT_TRUE(Images().IsShake());
    m_Manager->SetSkipMode(false);
    Run("EndShake\n");
    // The soft end stops at the shake's next resting frame.
    for (int i = 0; i < 64 && Images().IsShake(); ++i) {
        Images().Update();
    }
    EXPECT_FALSE(Images().IsShake());
}

TEST_F(TalkEffectCommandsTest, TheSlashStartsItsTransitionAndItsWaitHoldsTheScriptUntilItEnds) {
    Config().SetConfigData(1, 1);
    MakeRecording();
    ASSERT_TRUE(Play("Zangeki 3 4 0 0 5\nIsZangekiWait\nShowMsgWindow\nDelZangeki\n"));
    Frame();
    EXPECT_EQ(Created(), std::vector<std::string>{"create 12  3,4,5,0,0,0 00000000 0 0"});
    EXPECT_TRUE(Images().IsTransition());
    EXPECT_TRUE(m_Manager->GetData().m_SlashWait);
    // The slash layer still stands after the frame, which shows that the script is held at
    // IsZangekiWait and has not reached DelZangeki.
    EXPECT_NE(Images().GetCg(CTalkManager::kSlashLayer), nullptr);
}

TEST_F(TalkEffectCommandsTest, MotionBlurParticlesAndWaves) {
    Config().SetConfigData(1, 1);
    MakeRecording();
    Run("BeginMotionBlur 30\n");
    EXPECT_TRUE(Images().IsMotionBlur());
    Run("EndMotionBlur 0\n");

    // The record does not keep the script's order. 1500 and 2500 are thousandths and become 1.5
    // and 2.5, while 11 and 12 land in the first two values and the earlier 7 in the third.
    Run("BeginParticle1 620 2 1500 7 8 9 10 2500 11 12 \"t0\" \"t1\" \"t2\" \"t3\" \"t4\"\n");
    ASSERT_NE(Layer(620), nullptr);
    EXPECT_EQ(Calls(620), (std::vector<std::string>{"SetAlpha(255)", "ShowNow"}));
    const auto* record = Images().FindGraphicsData(620);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_ParticleKind, 2);
    const ParticleInitializeInfo& info = record->m_ParticleInfo;
    EXPECT_EQ(info.m_TextureFileName[4], "t4");
    EXPECT_FLOAT_EQ(info.m_Scaled[0], 1.5f);
    EXPECT_FLOAT_EQ(info.m_Scaled[1], 2.5f);
    EXPECT_EQ(info.m_Values[0], 11);
    EXPECT_EQ(info.m_Values[1], 12);
    EXPECT_EQ(info.m_Values[2], 7);
    EXPECT_FLOAT_EQ(info.m_Floats[0], 8.0f);
    EXPECT_FLOAT_EQ(info.m_Floats[1], 9.0f);
    Run("EndParticle1 620\n");
    Cut();
    EXPECT_EQ(Layer(620), nullptr);

    Place({630});
    Run("BeginWave 630 4 5 6\n");
    // A wave must show in two places: on the live layer, and in the record from which the layer
    // can be saved.
    EXPECT_TRUE(Layer(630)->m_Wave);
    EXPECT_TRUE(Images().IsWave(630));
    const auto* wave = Images().FindGraphicsData(630);
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(wave->m_Wave);
    EXPECT_EQ(wave->m_WaveParam[0], 4);
    EXPECT_EQ(wave->m_WaveParam[1], 5);
    EXPECT_EQ(wave->m_WaveParam[2], 6);
    Run("EndWave 630\n");
    EXPECT_FALSE(Layer(630)->m_Wave);
}

TEST_F(TalkEffectCommandsTest, AMovieNamedWithWmvIsTriedAgainWithoutIt) {
    MakeRecording();
    std::vector<std::string> tried;
    // The entry is copied, given a new create function and put back, so that the rest of kind 13
    // stays as it was registered.
    TalkCgImageKind kind = Images().GetKinds().Find(13);
    // The function refuses names containing ".wmv", which forces the second try with that part cut
    // out: "mv\op.wmv.ogv" becomes "mv\op.ogv". It holds a reference to a local of this test, so
    // it must not be called once the test body has ended.
    kind.create = [&tried](ITalkCgImageTaskBase& layer, const TalkCgImageArgs& args) {
        tried.push_back(args.name);
        dynamic_cast<CLoggedLayer&>(layer).m_Name = args.name;
        return args.name.find(".wmv") == std::string::npos;
    };
    Images().GetKinds().Set(13, std::move(kind));
    Run("BeginMovie 0 0 0 0 0 0 0 0 0 3 \"mv\\op.wmv.ogv\"\n");
    EXPECT_EQ(tried, (std::vector<std::string>{"mv\\op.wmv.ogv", "mv\\op.ogv"}));
    ASSERT_NE(Images().GetCg(CTalkManager::kMovieLayer), nullptr);
    Run("EndMovie\n");
    Cut();
    EXPECT_EQ(Images().GetCg(CTalkManager::kMovieLayer), nullptr);
    // A name without ".wmv" is tried once; an empty name not at all.
    tried.clear();
    Run("BeginMovie 0 0 0 0 0 0 0 0 0 3 \"mv\\op.ogv\"\nBeginMovie\n");
    EXPECT_EQ(tried, std::vector<std::string>{"mv\\op.ogv"});
}

// Only a movie entry of the preload cache would stand for the movie; nothing queues one, so a picture queued
// under the movie's name leaves the movie to be made, and the picture's entry to its own placement.
TEST_F(TalkEffectCommandsTest, APictureQueuedUnderTheMoviesNameIsNoPreloadedMovie) {
    MakeRecording();
    int made = 0;
    TalkCgImageKind kind = Images().GetKinds().Find(13);
    // Counting and reporting success in one expression: the count is at least 1 after the
    // increment, so the result is true.
    kind.create = [&made](ITalkCgImageTaskBase&, const TalkCgImageArgs&) { return ++made > 0; };
    Images().GetKinds().Set(13, std::move(kind));
    // The script waits; meanwhile a picture of the movie's name is queued, as a look-ahead would.
    Run("Wait 1000 1\nBeginMovie 0 0 0 0 0 0 0 0 0 3 \"mv\\op.ogv\"\n");
    ASSERT_EQ(made, 0);
    Images().PreloadCgImage("mv\\op.ogv");
    ASSERT_TRUE(Images().IsMovieNotPreloaded("mv\\op.ogv"));
    // A wait of zero frames with no input allowed replaces the long one, so the next frame lets
    // the script go on to BeginMovie.
    m_Manager->SetWait(true, 0, false, false, false, false);
    Frame();
    EXPECT_EQ(made, 1);
    EXPECT_NE(Images().GetCg(CTalkManager::kMovieLayer), nullptr);
    // The queued picture is still in the cache after the movie was made, so the movie did not use
    // it up.
    EXPECT_EQ(Images().GetPreloadCount(), 1u);
}

TEST_F(TalkEffectCommandsTest, TheLightFormsWriteRecordsOnly) {
    MakeRecording();
    // Evaluate, unlike Execute, leaves the screen alone: layer 9998 gets its record below but no
    // layer object is created for it.
    EXPECT_EQ(Object(82).Evaluate(Command(82, {1, 2, 3})), 2);
    EXPECT_EQ(Object(50).Evaluate(Command(50, {})), 1);
    EXPECT_EQ(Object(73).Evaluate(Command(73, {})), 1);
    EXPECT_TRUE(Created().empty());
    const auto* record = Images().FindGraphicsData(9998);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Layer(9998), nullptr);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
