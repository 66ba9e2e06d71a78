// The script scene: scripts that are missing, lack their entry function or never suspend, what OnRemove
// frees, the volume settings reaching the library's sounds, and a sound that plays on beneath a fast call.
#include "engine/gameframe/ExecuteScriptScene.h"
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/base/sound/WaveSound.h"
#include "platform/audio/Output.h"
#include "tests/engine/gameframe/FrameFixture.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

namespace Sample = Test;

// Each test jumps to one script on a fresh frame, then judges it by the global data the script
// wrote, the state of the scene's machine and a drawn pixel.
class ExecuteScriptSceneTest : public Test::FrameTest {
protected:
    CExecuteScriptScene* Scene() {
        return dynamic_cast<CExecuteScriptScene*>(m_Frame->GetSceneTaskControl().GetTaskControl().GetTask(0));
    }
    // The frame run after the jump brings the scene up, so callers can use Scene() as soon as this
    // returns.
    CGameFrameWithScript& Jump(const std::string& file, const std::string& function = "scene") {
        CGameFrameWithScript& frame = MakeFrame();
        frame.JumpScriptScene(file, function, 0, 0);
        Frames(1);
        return frame;
    }
};

TEST_F(ExecuteScriptSceneTest, AMissingScriptFileLeavesABlackScreenWhileTheLibraryRuns) {
    Jump("scene\\none.txt");
    ASSERT_NE(Scene(), nullptr);
    EXPECT_NE(Scene()->GetGameScript().GetSquirrel().GetVM(), nullptr);
    Frames(3);
    EXPECT_EQ(DrawnAt(4, 4), Sample::kBlack);
}

TEST_F(ExecuteScriptSceneTest, AScriptWithoutItsEntryFunctionStillRunsItsTopLevel) {
    Jump("scene\\noentry.txt");
    EXPECT_EQ(Global(2), 7);
    Frames(2);
    EXPECT_EQ(DrawnAt(4, 4), Sample::kBlack);
}

TEST_F(ExecuteScriptSceneTest, AScriptThatNeverSuspendsRunsToItsEndInInitAndItsPicturesStay) {
    Jump("scene\\once.txt");
    // The value is already there after the single frame of Jump, so the script needed no later
    // frame to finish.
    EXPECT_EQ(Global(3), 3);
    // The script has ended and is not waiting, so no later frame has anything to resume, yet its
    // picture must still be drawn below.
    EXPECT_FALSE(Scene()->GetGameScript().GetSquirrel().IsSuspended());
    Frames(3);
    EXPECT_EQ(Global(3), 3);
    EXPECT_EQ(DrawnAt(4, 4), Sample::kBlue);
}

TEST_F(ExecuteScriptSceneTest, RemovingTheSceneClosesItsMachineAndStopsItsListening) {
    CGameFrameWithScript& frame = Jump("scene\\second.txt");
    CExecuteScriptScene* scene = Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(scene->GetGameScript().GetSquirrel().GetFuncObjCount(), 24u);
    // Called directly rather than by leaving the scene, so the object is still there to be
    // examined afterwards.
    scene->OnRemove();
    EXPECT_EQ(scene->GetGameScript().GetSquirrel().GetVM(), nullptr);
    EXPECT_EQ(scene->GetGameScript().GetSquirrel().GetFuncObjCount(), 0u);
    // No longer a listener: a notification reaches nothing that was freed.
    frame.ApplyConfig();
}

class ExecuteScriptSceneSoundTest : public ExecuteScriptSceneTest {
protected:
    // The null output is chosen before the manager starts, so the tests need no audio device. The
    // wave is 16-bit stereo at 44100 Hz: 44100 bytes at 4 bytes a frame make 11025 frames, a
    // quarter of a second.
    void SetUp() override {
        ExecuteScriptSceneTest::SetUp();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(Base::Sound::CDirectSoundManager::Initialize(Application().Handle()));
        m_Folder.Write("tune.wav", CorvelTest::Wave(2, 16, 44100, std::string(44100, '\x01')));
    }
    // Undoes SetUp backwards: the frame goes first because its scene holds sounds that play
    // through the manager, and the manager is released before the output is switched back.
    void TearDown() override {
        m_Frame.reset();
        Base::Sound::CDirectSoundManager::Release(Application().Handle());
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        ExecuteScriptSceneTest::TearDown();
    }
};

TEST_F(ExecuteScriptSceneSoundTest, AConfigurationChangeSetsTheMusicVolumeOfTheScenesSounds) {
    CGameFrameWithScript& frame = Jump("scene\\music.txt");
    CGameScript_SoundTask* sound =
        Scene()->GetGameScript().GetSoundPool().Find(1 + CGameScript::kSoundIdOffset);
    ASSERT_NE(sound, nullptr);
    // Three different values tell the settings apart: setting 21 at 40 gives level 400, ten times
    // its value, which neither 0 nor 100 would give.
    frame.GetConfigData().SetConfigData(21, 40);
    frame.GetConfigData().SetConfigData(22, 0);
    frame.GetConfigData().SetConfigData(24, 100);
    // Storing the settings does not touch a sound that already exists; ApplyConfig below passes
    // them on.
    EXPECT_NE(sound->m_Sound.GetVolume(), Base::Sound::VolumeOfLevel(400));
    frame.ApplyConfig();
    EXPECT_EQ(sound->m_Sound.GetVolume(), Base::Sound::VolumeOfLevel(400));
}

TEST_F(ExecuteScriptSceneSoundTest, ASoundPlaysOnBeneathAScriptSceneFastCalledOverItsScene) {
    Jump("scene\\tune.txt");
    CExecuteScriptScene* caller = Scene();
    CGameScript_SoundTask* sound =
        caller->GetGameScript().GetSoundPool().Find(1 + CGameScript::kSoundIdOffset);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->m_Sound.IsPlay());
    const int32_t volume = sound->m_Sound.GetVolume();
    Order("CallFastScene", "scene\\second.txt");
    Frames(2);
    EXPECT_EQ(DrawnAt(4, 4), Sample::kBlue);
    EXPECT_TRUE(sound->m_Sound.IsPlay());
    Order("ReturnScene");
    Frames(2);
    // The fast call keeps the caller and its pool alive underneath, so both pointers taken earlier
    // must still name the very same objects.
    EXPECT_EQ(Scene(), caller);
    EXPECT_EQ(caller->GetGameScript().GetSoundPool().Find(1 + CGameScript::kSoundIdOffset), sound);
    EXPECT_TRUE(sound->m_Sound.IsPlay());
    EXPECT_EQ(sound->m_Sound.GetVolume(), volume);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
