// Script sounds on the sound platform's null output: the script level times the kind's configured volume,
// ids beside the pictures', play starts and the results of ids without a sound, and a fade that runs on the
// interval timer while the script is suspended.
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/base/sound/WaveSound.h"
#include "engine/base/timer/IntervalTimer.h"
#include "engine/gameframe/GameScript.h"
#include "platform/audio/Output.h"
#include "tests/engine/gameframe/ScriptDrawTest.h"
#include "tests/support/FakeAppBase.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Base::Sound::CDirectSoundManager;
using Test::ScriptHost;

// Two seconds of quiet 16-bit stereo at 44.1 kHz.
std::string QuietWave() {
    // One frame is two channels of two bytes, so two seconds take 44100 x 2 x 4 = 352800 bytes.
    return CorvelTest::Wave(2, 16, 44100, std::string(44100 * 2 * 4, '\x01'));
}

// The base fixture runs without an interval timer, so the fades in these tests reach their target
// inside the call and can be read back on the next script line. The null output has to be selected
// before the manager starts, and the manager released before the output is switched back.
class GameScriptSoundTest : public Test::ScriptDrawTest {
protected:
    void SetUp() override {
        ScriptDrawTest::SetUp();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(CDirectSoundManager::Initialize(Application().Handle()));
        m_Folder.Write("tune.wav", QuietWave());
        // The name stands for the file's path in the script sources, so the tests can write TUNE
        // without knowing the folder.
        m_Names["TUNE"] = m_Folder.Windows("tune.wav");
        Picture("PIC", 4, 4, std::vector<uint32_t>(16, 0xFFFF0000));
    }
    void TearDown() override {
        CDirectSoundManager::Release(Application().Handle());
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        ScriptDrawTest::TearDown();
    }
    // Takes the id as the script knows it and adds the offset under which the pool keeps sounds,
    // apart from the pictures.
    static CGameScript_SoundTask* Sound(ScriptHost& host, int id) {
        return host.m_Script.GetSoundPool().Find(id + CGameScript::kSoundIdOffset);
    }
};

TEST_F(GameScriptSoundTest, TheLevelIsTheScriptsTimesTheKindsConfiguredVolumeChangedFromEitherSide) {
    ScriptHost host(&m_Pool);
    // Kind volumes run to 1000 while scripts count to 100. At 600 a sound at the script's full
    // level reads back as 60, and one at 50 as 500 x 600 / 1000 = 300, that is 30.
    host.m_Script.SetSoundKindVolume(0, 600);
    ASSERT_TRUE(host.Start(
        Script("a.nut", "function scene() { LoadSound(1, \"TUNE\", 0); LoadSound(2, \"TUNE\", 3);"
                        " LoadSound(3, \"TUNE\", 1); Out(\"new\", GetVolumeSound(1));"
                        " SetVolumeSound(1, 100); Out(\"full\", GetVolumeSound(1));"
                        " Out(\"set\", SetVolumeSound(1, 50)); Out(\"half\", GetVolumeSound(1)); Suspend();"
                        " Out(\"config\", GetVolumeSound(1)); Out(\"nokind\", GetVolumeSound(2));"
                        " Out(\"effect\", GetVolumeSound(3)); FadeVolumeSound(1, 20, 100);"
                        " Out(\"fade\", GetVolumeSound(1)); }")));
    EXPECT_EQ(host.Out("new"), "60");
    EXPECT_EQ(host.Out("full"), "60");
    EXPECT_EQ(host.Out("set"), "true");
    EXPECT_EQ(host.Out("half"), "30");
    // The change must reach a sound that is already loaded, and do so without a frame: the level
    // becomes 500 x 800 / 1000 = 400.
    host.m_Script.SetSoundKindVolume(0, 800);
    host.m_Script.SetSoundKindVolume(1, 0);
    // Neither 3 nor -1 is a kind with a configured volume, so both calls must do nothing. Sound 2,
    // loaded under kind 3, keeps its full 100.
    host.m_Script.SetSoundKindVolume(3, 0);
    host.m_Script.SetSoundKindVolume(-1, 0);
    EXPECT_EQ(Sound(host, 1)->m_Sound.GetVolume(), Base::Sound::VolumeOfLevel(400));
    host.Frame();
    EXPECT_EQ(host.Out("config"), "40");
    EXPECT_EQ(host.Out("nokind"), "100");
    EXPECT_EQ(host.Out("effect"), "0");
    // Without an interval timer the fade lands at once: 20 x 10 under 800.
    EXPECT_EQ(host.Out("fade"), "16");
    // The task keeps the script's own level, 20 x 10 = 200, apart from the kind's volume. What the
    // script reads back is the product: 200 x 800 / 1000 = 160, which is 16.
    EXPECT_EQ(Sound(host, 1)->m_Level, 200);
}

TEST_F(GameScriptSoundTest, SoundIdsSitBesidePictureIdsAndGoByThePictureReleaseNames) {
    ScriptHost host(&m_Pool);
    // Sprite 1 and sound 1 live side by side. A failed load leaves the old sound in place, and
    // releasing one leaves the other alone. ReleaseSprite reaches a sound when it is given the
    // offset id 100001. The volume serves as the probe: 100 while the sound exists, 0 once it is
    // gone.
    ASSERT_TRUE(host.Start(
        Script("a.nut",
               "function scene() { LoadSprite(1, \"PIC\", false); Out(\"sound\", LoadSound(1, \"TUNE\", 0));"
               " Out(\"sprite\", IsEnableSprite(1)); Out(\"missing\", LoadSound(1, \"none.wav\", 0));"
               " Out(\"kept\", GetVolumeSound(1)); ReleaseSound(1); Out(\"gone\", GetVolumeSound(1));"
               " Out(\"stays\", IsEnableSprite(1)); LoadSound(1, \"TUNE\", 0); ReleaseSprite(100001);"
               " Out(\"byname\", GetVolumeSound(1)); Out(\"still\", IsEnableSprite(1)); }")));
    const std::pair<const char*, const char*> expected[] = {
        {"sound", "true"}, {"sprite", "true"}, {"missing", "false"}, {"kept", "100"},
        {"gone", "0"},     {"stays", "true"},  {"byname", "0"},      {"still", "true"},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(host.Out(name), value) << name;
    }
    // Released sounds keep their pool entries until the sweep at the end of an Update, hence the
    // frame before the pool is checked.
    host.Frame();
    EXPECT_TRUE(host.m_Script.GetSoundPool().GetEntries().empty());
}

TEST_F(GameScriptSoundTest, PlayStartsRepeatsPanAndIdsWithoutASound) {
    ScriptHost host(&m_Pool);
    // A second argument of 0 loops and 1 plays once. The start position has to be a float: 0.5
    // starts there, while the integer 1 is read as 0.0. Id 9 is never loaded, so every call on it
    // must answer false or zero without stopping the script.
    ASSERT_TRUE(host.Start(Script(
        "a.nut",
        "function scene() { LoadSound(4, \"TUNE\", 2); Out(\"playing\", IsPlaySound(4));"
        " Out(\"play\", PlaySound(4, 0, 0.0)); Out(\"loop\", IsLoopSound(4));"
        " Out(\"on\", IsPlaySound(4)); PlaySound(4, 1, 0.5); Out(\"once\", IsLoopSound(4));"
        " Out(\"at\", GetCurrentPosSound(4)); PlaySound(4, 0, 1); Out(\"intstart\", GetCurrentPosSound(4));"
        " Out(\"intloop\", IsLoopSound(4)); Out(\"seek\", SetCurrentPosSound(4, 1.25));"
        " Out(\"pos\", GetCurrentPosSound(4)); Out(\"pause\", PauseSound(4));"
        " Out(\"paused\", IsPauseSound(4)); Out(\"replay\", ReplaySound(4));"
        " Out(\"pan\", SetPanSound(4, -50)); Out(\"panned\", GetPanSound(4));"
        " FadePanSound(4, 30, 100); Out(\"fadepan\", GetPanSound(4));"
        " Out(\"stop\", StopSound(4)); Out(\"stopped\", IsPlaySound(4));"
        " Out(\"fadein\", FadeInSound(4, 2, 100, 0.0)); Out(\"fadeout\", FadeOutSound(4, 100));"
        " Out(\"after\", IsPlaySound(4));"
        " Out(\"n1\", PlaySound(9, 0, 0.0)); Out(\"n2\", StopSound(9)); Out(\"n3\", GetVolumeSound(9));"
        " Out(\"n4\", GetCurrentPosSound(9)); Out(\"n5\", SetVolumeSound(9, 10));"
        " Out(\"n6\", IsLoopSound(9)); Out(\"n7\", FadeInSound(9, 0, 10, 0.0)); FadeVolumeSound(9, 1, 1); "
        "}")));
    // The f in front of a value marks a script float, so 0 and 0.0 can be told apart. The sound is
    // already silent after the fade-out because the fade ends inside its call here.
    const std::pair<const char*, const char*> expected[] = {
        {"playing", "false"}, {"play", "true"},     {"loop", "true"},          {"on", "true"},
        {"once", "false"},    {"at", "f0.500000"},  {"intstart", "f0.000000"}, {"intloop", "true"},
        {"seek", "true"},     {"pos", "f1.250000"}, {"pause", "true"},         {"paused", "true"},
        {"replay", "true"},   {"pan", "true"},      {"panned", "-50"},         {"fadepan", "30"},
        {"stop", "true"},     {"stopped", "false"}, {"fadein", "true"},        {"fadeout", "true"},
        {"after", "false"},   {"n1", "false"},      {"n2", "false"},           {"n3", "0"},
        {"n4", "f0.000000"},  {"n5", "false"},      {"n6", "false"},           {"n7", "false"},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(host.Out(name), value) << name;
    }
}

TEST_F(GameScriptSoundTest, ASoundWithoutABufferAnswersFalse) {
    CGameScript_SoundTask task;
    // The level is stored even though there is no buffer to apply it to, and the false result
    // reports only that it could not be applied.
    EXPECT_FALSE(task.SetLevel(500));
    EXPECT_EQ(task.m_Level, 500);
    EXPECT_FALSE(task.m_Sound.PlayRepeat(0, 0.0));
    EXPECT_FALSE(task.m_Sound.SetPanLevel(100));
    EXPECT_FALSE(task.m_Sound.IsPlay());
}

// The test thread's application has a running interval timer here, so fades take their time.
TEST(GameScriptSoundTimer, AFadeRunsOnWhileTheScriptIsSuspended) {
    Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
    // The handle is just a value; the manager, the application and the final release must all be
    // given the same one.
    const Base::HWND window = reinterpret_cast<Base::HWND>(0x5460);
    ASSERT_TRUE(CDirectSoundManager::Initialize(window));
    {
        // The inner block makes the locals go before the manager is released: the host with its
        // sounds first, the timer last. The timer comes first in the block because the application
        // keeps a pointer to it.
        Base::Timer::CIntervalTimer timer;
        CorvelTest::CFakeAppBase app(window, &timer);
        CorvelTest::AppThread thread(&app);
        CorvelTest::TempFolder folder;
        folder.Write("tune.wav", QuietWave());
        folder.Write("a.nut", "function scene(file) { LoadSound(1, file, 0); PlaySound(1, 0, 0.0);"
                              " FadeVolumeSound(1, 0, 150); LoadSound(2, file, 0); PlaySound(2, 0, 0.0);"
                              " FadeOutSound(2, 150); Suspend(); }");
        GameBase::CTexturePool pool;
        ScriptHost host(&pool);
        // The machine is set up by hand because this scene function takes the file's path as an
        // argument. The library is registered before the script is loaded, so that the script
        // finds its functions.
        GameBase::CSquirrel& sq = host.m_Script.GetSquirrel();
        sq.Open();
        host.m_Script.RegisterFunctions();
        ASSERT_TRUE(sq.LoadScript(folder.Windows("a.nut")));
        HSQUIRRELVM v = sq.GetVM();
        // The lookup replaces the pushed name with the function. The second root table is then
        // pushed as the call's this, followed by the path, and the count of 2 given to sq_call
        // includes both.
        sq_pushroottable(v);
        sq_pushstring(v, "scene", -1);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
        sq_pushroottable(v);
        sq_pushstring(v, folder.Windows("tune.wav").c_str(), -1);
        sq_call(v, 2, SQFalse, SQTrue);
        ASSERT_TRUE(sq.IsSuspended());
        Base::Sound::CSoundEx& fading = host.m_Script.GetSoundPool().Find(100001)->m_Sound;
        Base::Sound::CSoundEx& ending = host.m_Script.GetSoundPool().Find(100002)->m_Sound;
        // Read right after the call returns: a fade that had landed at once, as it does without a
        // timer, would no longer be running.
        EXPECT_TRUE(fading.IsVolumeFading());
        EXPECT_TRUE(ending.IsPlay());
        bool done = false;
        // The loop sleeps in steps of 5 ms for at most five seconds and calls no Frame. The script
        // therefore stays asleep, and only the timer can bring the fades to their end.
        for (int waited = 0; waited < 5000 && !done; waited += 5) {
            usleep(5000);
            done = fading.GetVolumeLevel() == 0 && !ending.IsPlay();
        }
        EXPECT_TRUE(done);
        // Fading the volume to 0 leaves the sound running silently, whereas the fade-out stopped
        // the other one.
        EXPECT_TRUE(fading.IsPlay());
    }
    CDirectSoundManager::Release(window);
    Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
