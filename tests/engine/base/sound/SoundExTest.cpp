// Sound objects: the level curves and their read-back, volume and pan fades tick by tick on the test's clock,
// counted repeats, pause and replay of both, empty objects, the window-message hook, the window mute during a
// fade, objects without an application, and objects used from three threads and destroyed while they fade.
#include "engine/base/sound/SoundEx.h"

#include "engine/base/sound/WaveSoundDS.h"
#include "engine/base/timer/IntervalTimer.h"
#include "platform/window/Constants.h"
#include "tests/engine/base/sound/SoundFixture.h"
#include "tests/support/FakeAppBase.h"
#include "tests/support/ManualClock.h"

#include <atomic>
#include <memory>
#include <random>
#include <thread>

using namespace QuonGameSDK4th::Base;
using namespace QuonGameSDK4th::Base::Sound;
using namespace CorvelTest;

namespace {

// The test thread belongs to an application with a real interval timer and the fixture's sound device.
class SoundObjectTest : public SoundTest {
protected:
    // The id of an entry added and removed at once: the ids between two of these were taken by others.
    int32_t ProbeTimerId() {
        struct Nothing {
            void Tick() {}
        };
        static Nothing nothing;
        const int32_t id =
            m_Timer.Add(new Template::function_callback_vm0<Nothing>(&nothing, &Nothing::Tick), 100000, 1, 1);
        m_Timer.Remove(id);
        return id;
    }

    Timer::CIntervalTimer m_Timer;
    CFakeAppBase m_App{m_Window, &m_Timer};
    AppThread m_AppThread{&m_App};
};

// A volume no level maps to, set beneath a fade so that its next tick shows.
constexpr int32_t kUnmapped = -5;

// Fades and repeats on the test's clock, one timer tick per step of it.
class SoundExTest : public SoundObjectTest {
protected:
    void Advance(uint32_t milliseconds) { m_Clock.Advance(milliseconds); }
    // The timer thread polls in real time; a tick that is not due must not have come after this.
    static void Settle() { usleep(60 * 1000); }

    // Steps a volume fade that has just begun, from level `from` to `to` in `steps`, through its first `run`
    // steps (all by default), checking each tick's time; every step must change the level.
    void StepVolumeFade(CSoundEx& sound, int32_t from, int32_t to, int32_t steps, int32_t run = -1) {
        sound.CSharedSound::SetVolume(kUnmapped);
        Advance(9);
        Settle();
        ASSERT_EQ(sound.GetVolume(), kUnmapped) << "no tick before 10 ms";
        Advance(1);
        ASSERT_TRUE(WaitFor([&] { return sound.GetVolume() == VolumeOfLevel(from); }))
            << "the start at 10 ms";
        for (int32_t step = 1; step <= (run < 0 ? steps : run); ++step) {
            const int32_t level = from + (to - from) * step / steps;
            if (step == 1) {
                Advance(14);
                Settle();
                ASSERT_EQ(sound.GetVolume(), VolumeOfLevel(from)) << "no second tick before 25 ms";
                Advance(1);
            } else {
                Advance(15);
            }
            ASSERT_TRUE(WaitFor([&] { return sound.GetVolume() == VolumeOfLevel(level); }))
                << "step " << step;
        }
    }

    ManualClock m_Clock;
};

TEST(SoundLevels, VolumeAndPanCurvesGiveTheSampleValues) {
    struct Case {
        int32_t level;
        int32_t volume;
        int32_t pan;
    };
    for (const Case& c :
         {Case{0, -10000, 0}, Case{1, -8996, 1}, Case{10, -6529, 14}, Case{50, -4308, 0},
          Case{100, -3319, 152}, Case{200, -2323, 0}, Case{500, -1001, 1001}, Case{800, -322, 0},
          Case{900, -152, 3319}, Case{990, -14, 6529}, Case{999, -1, 8996}, Case{1000, 0, 10000}}) {
        EXPECT_EQ(VolumeOfLevel(c.level), c.volume) << c.level;
        EXPECT_EQ(VolumeOfLevel(-c.level), c.volume) << -c.level;
        if (c.pan != 0 || c.level == 0) {
            EXPECT_EQ(PanOfLevel(c.level), c.pan) << c.level;
            EXPECT_EQ(PanOfLevel(-c.level), -c.pan) << -c.level;
        }
    }
    EXPECT_EQ(VolumeOfLevel(-300), VolumeOfLevel(300));
    EXPECT_EQ(VolumeOfLevel(5000), 0);
    EXPECT_EQ(VolumeOfLevel(INT32_MIN), 0);
    EXPECT_EQ(PanOfLevel(-1000), -10000);
    EXPECT_EQ(PanOfLevel(1200), 10000);
    EXPECT_EQ(PanOfLevel(-1200), -10000);
    // The pan curve is the volume curve mirrored.
    for (int32_t level = 1; level < 1000; ++level) {
        ASSERT_EQ(PanOfLevel(level), -VolumeOfLevel(1000 - level)) << level;
    }
    // A value between levels reads back as the first level that reaches it, one beyond every level as 0.
    EXPECT_EQ(LevelOfVolume(-9000), 1);
    EXPECT_EQ(LevelOfVolume(-10001), 0);
    EXPECT_EQ(LevelOfVolume(1), 0);
    EXPECT_EQ(LevelOfPan(2), 2);
    EXPECT_EQ(LevelOfPan(-2), -2);
    EXPECT_EQ(LevelOfPan(10001), 0);
    EXPECT_EQ(LevelOfPan(-10001), 0);
}

TEST_F(SoundObjectTest, EveryLevelSetReadsBackExactly) {
    CSoundEx sound;
    ASSERT_TRUE(sound.Load(Counting("a.wav", 0.1)));
    for (int32_t level = 0; level <= 1000; ++level) {
        ASSERT_TRUE(sound.SetVolumeLevel(level));
        ASSERT_EQ(sound.GetVolumeLevel(), level);
    }
    for (int32_t level = -1000; level <= 1000; ++level) {
        ASSERT_TRUE(sound.SetPanLevel(level));
        ASSERT_EQ(sound.GetPanLevel(), level);
    }
}

TEST_F(SoundExTest, VolumeFadeTicksAt10MsThenEvery15MsOverItsSteps) {
    struct Case {
        int32_t milliseconds;
        int32_t steps;
    };
    const std::string file = Counting("a.wav", 0.5);
    for (const Case& c : {Case{0, 1}, Case{29, 1}, Case{-40, 1}, Case{30, 2}, Case{100, 6}}) {
        CSoundEx sound;
        ASSERT_TRUE(sound.Load(file));
        ASSERT_TRUE(sound.SetVolumeLevel(1000));
        sound.FadeVolume(400, c.milliseconds);
        ASSERT_TRUE(sound.IsVolumeFading());
        StepVolumeFade(sound, 1000, 400, c.steps);
        ASSERT_TRUE(WaitFor([&] { return !sound.IsVolumeFading(); })) << c.milliseconds;
        EXPECT_EQ(sound.GetVolumeLevel(), 400);
    }
}

TEST_F(SoundExTest, FadeOutSilencesAndStopsAfterItsLastStep) {
    CSoundEx sound;
    ASSERT_TRUE(sound.Load(Counting("a.wav", 0.5)));
    ASSERT_TRUE(sound.Play(true, 0.0));
    ASSERT_TRUE(sound.FadeOut(300));
    StepVolumeFade(sound, 1000, 0, 20);
    ASSERT_TRUE(WaitFor([&] { return !sound.IsVolumeFading(); }));
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_EQ(sound.GetVolumeLevel(), 0);
    EXPECT_EQ(sound.GetVolume(), -10000);
}

TEST_F(SoundExTest, AFadeCutShortJumpsToItsTargetAndAFadeOutSoCutStillStops) {
    const std::string file = Counting("a.wav", 0.5);
    {
        CSoundEx sound;
        ASSERT_TRUE(sound.Load(file));
        ASSERT_TRUE(sound.Play(true, 0.0));
        ASSERT_TRUE(sound.FadeOut(300));
        StepVolumeFade(sound, 1000, 0, 20, 2);
        ASSERT_TRUE(sound.SetVolumeLevel(500));
        EXPECT_FALSE(sound.IsVolumeFading());
        EXPECT_FALSE(sound.IsPlay());
        EXPECT_EQ(sound.GetVolumeLevel(), 500);
        Advance(400);
        Settle();
        EXPECT_FALSE(sound.IsPlay());
        EXPECT_EQ(sound.GetVolumeLevel(), 500);
    }
    {
        CSoundEx sound;
        ASSERT_TRUE(sound.Load(file));
        ASSERT_TRUE(sound.Play(true, 0.0));
        ASSERT_TRUE(sound.FadeOut(300));
        ASSERT_TRUE(sound.Stop());
        EXPECT_FALSE(sound.IsPlay());
        EXPECT_EQ(sound.GetVolumeLevel(), 0);
    }
    {
        // A new fade starts from the target of the one it cuts short; only a fade-out stops.
        CSoundEx sound;
        ASSERT_TRUE(sound.Load(file));
        ASSERT_TRUE(sound.Play(true, 0.0));
        sound.FadeVolume(200, 300);
        sound.FadeVolume(800, 90);
        EXPECT_EQ(sound.GetVolumeLevel(), 200);
        StepVolumeFade(sound, 200, 800, 6);
        ASSERT_TRUE(WaitFor([&] { return !sound.IsVolumeFading(); }));
        EXPECT_TRUE(sound.IsPlay());
    }
    {
        // Play ends a running fade-out without its stop ending the new play.
        CSoundEx sound;
        ASSERT_TRUE(sound.Load(file));
        ASSERT_TRUE(sound.Play(true, 0.0));
        ASSERT_TRUE(sound.FadeOut(300));
        ASSERT_TRUE(sound.Play(false, 0.0));
        EXPECT_TRUE(sound.IsPlay());
        EXPECT_EQ(sound.GetVolumeLevel(), 0);
    }
}

TEST_F(SoundExTest, PanFadeStepsFromTheCurrentPanAndKeepsPlaying) {
    CSoundEx sound;
    ASSERT_TRUE(sound.Load(Counting("a.wav", 0.5)));
    ASSERT_TRUE(sound.Play(true, 0.0));
    ASSERT_TRUE(sound.SetPanLevel(300));
    sound.FadePan(-900, 45);
    ASSERT_TRUE(sound.IsPanFading());
    sound.CSharedSound::SetPan(kUnmapped);
    Advance(10);
    ASSERT_TRUE(WaitFor([&] { return sound.GetPan() == PanOfLevel(300); }));
    for (int32_t level : {-100, -500, -900}) {
        Advance(15);
        ASSERT_TRUE(WaitFor([&] { return sound.GetPan() == PanOfLevel(level); })) << level;
    }
    ASSERT_TRUE(WaitFor([&] { return !sound.IsPanFading(); }));
    EXPECT_EQ(sound.GetPanLevel(), -900);
    EXPECT_TRUE(sound.IsPlay());
    // SetPan ends a pan fade at its target.
    sound.FadePan(600, 300);
    ASSERT_TRUE(sound.SetPan(0));
    EXPECT_FALSE(sound.IsPanFading());
    EXPECT_EQ(sound.GetPan(), 0);
}

TEST_F(SoundExTest, PauseFreezesAFadeAndReplayGoesOnFromTheSameStep) {
    CSoundEx sound;
    ASSERT_TRUE(sound.Load(Counting("a.wav", 0.5)));
    ASSERT_TRUE(sound.Play(true, 0.0));
    sound.FadeVolume(0, 150);
    sound.FadePan(1000, 150);
    StepVolumeFade(sound, 1000, 0, 10, 1);
    ASSERT_TRUE(sound.Pause());
    EXPECT_TRUE(sound.IsPause());
    Advance(500);
    Settle();
    EXPECT_EQ(sound.GetVolumeLevel(), 900);
    ASSERT_TRUE(sound.Replay());
    EXPECT_TRUE(sound.IsPlay());
    Advance(14);
    Settle();
    EXPECT_EQ(sound.GetVolumeLevel(), 900);
    Advance(1);
    ASSERT_TRUE(WaitFor([&] { return sound.GetVolumeLevel() == 800; }));
    EXPECT_TRUE(sound.IsPanFading());
}

TEST_F(SoundExTest, CountedRepeatPlaysBackToBackAndRearmsBeforeEachEnd) {
    CSoundEx sound;
    ASSERT_TRUE(sound.Load(Counting("a.wav", 0.5)));
    ASSERT_TRUE(sound.PlayRepeat(3, 0.0));
    EXPECT_TRUE(sound.IsRepeating());
    EXPECT_EQ(sound.GetPlaysLeft(), 2);
    // The first check comes 20 ms before the first play's end, the re-armed one 19 ms before the next's.
    for (uint32_t quiet : {479u, 480u}) {
        const std::vector<int16_t> mix = Mix(0.5);
        EXPECT_EQ(FrameOf(mix, 0), Counted(0));
        EXPECT_EQ(FrameOf(mix, 22049), Counted(22049));
        ASSERT_FALSE(sound.IsPlay());
        Advance(quiet);
        Settle();
        ASSERT_FALSE(sound.IsPlay()) << quiet;
        Advance(1);
        ASSERT_TRUE(WaitFor([&] { return sound.IsPlay(); })) << quiet;
    }
    EXPECT_FALSE(sound.IsRepeating()) << "the last play needs no more checks";
    EXPECT_EQ(sound.GetPlaysLeft(), 0);
    EXPECT_EQ(FrameOf(Mix(0.5), 0), Counted(0));
    Advance(2000);
    Settle();
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_EQ(FrameOf(Mix(0.1), 0), -1);
}

TEST_F(SoundExTest, RepeatCountsZeroAndNegativeLoopAndOnePlaysOnce) {
    const std::string file = Counting("a.wav", 0.5);
    struct Case {
        int32_t count;
        bool loop;
    };
    for (const Case& c : {Case{0, true}, Case{-5, true}, Case{1, false}}) {
        CSoundEx sound;
        ASSERT_TRUE(sound.Load(file));
        const int32_t before = ProbeTimerId();
        ASSERT_TRUE(sound.PlayRepeat(c.count, 0.0)) << c.count;
        EXPECT_EQ(ProbeTimerId(), before + 1) << "no timer entry";
        EXPECT_FALSE(sound.IsRepeating());
        EXPECT_EQ(sound.IsLoop(), c.loop) << c.count;
        Mix(1.2);
        EXPECT_EQ(sound.IsPlay(), c.loop) << c.count;
    }
}

TEST_F(SoundExTest, SoundsShorterThanTheLeadRepeatAsSoonAsTheyEnd) {
    CSoundEx sound;
    ASSERT_TRUE(sound.Load(Counting("short.wav", 0.01)));
    ASSERT_TRUE(sound.PlayRepeat(2, 0.0));
    Mix(0.01);
    Advance(1);
    ASSERT_TRUE(WaitFor([&] { return sound.IsPlay(); }));
    EXPECT_FALSE(sound.IsRepeating());
}

TEST_F(SoundExTest, ARepeatFromAStartPositionChecksBeforeWhatThatPlayHasLeft) {
    CSoundEx sound;
    ASSERT_TRUE(sound.Load(Counting("a.wav", 0.5)));
    ASSERT_TRUE(sound.PlayRepeat(2, 0.3));
    EXPECT_EQ(FrameOf(Mix(0.2), 0), Counted(13230));
    Advance(179);
    Settle();
    ASSERT_FALSE(sound.IsPlay());
    Advance(1);
    ASSERT_TRUE(WaitFor([&] { return sound.IsPlay(); }));
    EXPECT_EQ(FrameOf(Mix(0.1), 0), Counted(0));
}

TEST_F(SoundExTest, PauseHoldsARepeatUntilReplay) {
    CSoundEx sound;
    ASSERT_TRUE(sound.Load(Counting("a.wav", 0.5)));
    ASSERT_TRUE(sound.PlayRepeat(2, 0.0));
    Mix(0.25);
    ASSERT_TRUE(sound.Pause());
    Advance(1000);
    Settle();
    EXPECT_TRUE(sound.IsPause());
    EXPECT_TRUE(sound.IsRepeating());
    ASSERT_TRUE(sound.Replay());
    Mix(0.25);
    ASSERT_FALSE(sound.IsPlay());
    Advance(479);
    Settle();
    ASSERT_FALSE(sound.IsPlay()) << "the check keeps its time from before the pause";
    Advance(1);
    ASSERT_TRUE(WaitFor([&] { return sound.IsPlay(); }));
}

TEST_F(SoundObjectTest, AnEmptyObjectAnswersNothingAndTouchesNoTimer) {
    const int32_t before = ProbeTimerId();
    CSoundEx sound;
    EXPECT_FALSE(sound.Play(true, 0.0));
    EXPECT_FALSE(sound.Stop());
    EXPECT_FALSE(sound.Pause());
    EXPECT_FALSE(sound.Replay());
    EXPECT_FALSE(sound.SetCurrentPos(1.0));
    EXPECT_EQ(sound.GetCurrentPos(), 0.0);
    EXPECT_FALSE(sound.SetPan(100));
    EXPECT_EQ(sound.GetPan(), 0);
    EXPECT_FALSE(sound.SetFrequency(22050));
    EXPECT_EQ(sound.GetFrequency(), 0);
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_FALSE(sound.IsPause());
    EXPECT_FALSE(sound.IsLoop());
    EXPECT_EQ(sound.GetLength(), 0.0);
    EXPECT_EQ(sound.GetName(), "");
    EXPECT_FALSE(sound.PlayRepeat(3, 0.0));
    EXPECT_FALSE(sound.FadeIn(3, 100, 0.0));
    EXPECT_FALSE(sound.FadeOut(100));
    sound.FadeVolume(500, 100);
    sound.FadePan(500, 100);
    EXPECT_FALSE(sound.IsVolumeFading());
    EXPECT_FALSE(sound.IsPanFading());
    EXPECT_FALSE(sound.SetPanLevel(300));
    EXPECT_EQ(sound.GetPanLevel(), 0);
    EXPECT_EQ(sound.OnWinMsg(m_Window, Platform::Window::WM_ACTIVATE, 1, 0), 0);
    // The volume is kept for nothing but reading back.
    EXPECT_FALSE(sound.SetVolume(-1001));
    EXPECT_EQ(sound.GetVolume(), -1001);
    EXPECT_EQ(sound.GetVolumeLevel(), 500);
    sound.Release();
    EXPECT_EQ(sound.GetVolume(), 0);
    EXPECT_FALSE(sound.Load(m_Folder.Windows("missing.wav")));
    EXPECT_EQ(ProbeTimerId(), before + 1);
}

// Exposes the wave sound, to change its volume behind the object's back.
class CProbeSound : public CSoundEx {
public:
    CWaveSound* Wave() { return m_pWaveSound; }
};

TEST_F(SoundObjectTest, ActivationMessagesPutTheStoredVolumeBack) {
    CProbeSound sound;
    ASSERT_TRUE(sound.Load(Counting("a.wav", 0.5)));
    ASSERT_TRUE(sound.SetVolume(-500));
    for (uint32_t message : {Platform::Window::WM_ACTIVATE, Platform::Window::WM_ACTIVATEAPP}) {
        ASSERT_TRUE(sound.Wave()->SetVolume(-3000));
        EXPECT_EQ(sound.OnWinMsg(m_Window, message, 1, 0), 0) << "never handled";
        EXPECT_EQ(sound.Wave()->GetVolume(), -500) << message;
    }
    ASSERT_TRUE(sound.Wave()->SetVolume(-3000));
    EXPECT_EQ(sound.OnWinMsg(m_Window, Platform::Window::WM_SIZE, 0, 0), 0);
    EXPECT_EQ(sound.Wave()->GetVolume(), -3000);
}

TEST_F(SoundExTest, MutedDuringAFadeTheVolumeFollowsTheFadeSilentlyAndUnmuteAppliesTheLatest) {
    CProbeSound sound;
    ASSERT_TRUE(sound.Load(Counting("a.wav", 0.5)));
    ASSERT_TRUE(sound.Play(true, 0.0));
    sound.FadeVolume(0, 150);
    WaveSoundMuteAll();
    StepVolumeFade(sound, 1000, 0, 10, 4);
    EXPECT_EQ(sound.GetVolumeLevel(), 600);
    EXPECT_EQ(sound.Wave()->GetInner()->GetVolume(), -10000);
    EXPECT_EQ(FrameOf(Mix(0.01), 0), -1);
    WaveSoundUnmuteAll();
    EXPECT_EQ(sound.Wave()->GetInner()->GetVolume(), VolumeOfLevel(600));
    EXPECT_NE(FrameOf(Mix(0.01), 0), -1);
}

TEST_F(SoundExTest, FadeInPlaysFromSilenceUpToTheLevelSetBefore) {
    CSoundEx sound;
    ASSERT_TRUE(sound.Load(Counting("a.wav", 0.5)));
    ASSERT_TRUE(sound.SetVolumeLevel(700));
    ASSERT_TRUE(sound.FadeIn(2, 45, 0.0));
    EXPECT_TRUE(sound.IsPlay());
    EXPECT_TRUE(sound.IsRepeating());
    EXPECT_EQ(sound.GetVolumeLevel(), 0);
    StepVolumeFade(sound, 0, 700, 3);
    ASSERT_TRUE(WaitFor([&] { return !sound.IsVolumeFading(); }));
    EXPECT_TRUE(sound.IsPlay());
}

TEST_F(SoundTest, WithoutAnApplicationFadesJumpAndRepeatsLoop) {
    std::thread stranger([&] {
        CSoundEx sound;
        sound.SetHWnd(m_Window);
        ASSERT_TRUE(sound.Load(Counting("a.wav", 0.5)));
        ASSERT_TRUE(sound.SetVolumeLevel(600));
        ASSERT_TRUE(sound.FadeIn(3, 1000, 0.0));
        EXPECT_EQ(sound.GetVolumeLevel(), 600);
        EXPECT_TRUE(sound.IsLoop());
        EXPECT_FALSE(sound.IsRepeating());
        sound.FadeVolume(250, 5000);
        EXPECT_EQ(sound.GetVolumeLevel(), 250);
        EXPECT_FALSE(sound.IsVolumeFading());
        sound.FadePan(-400, 5000);
        EXPECT_EQ(sound.GetPanLevel(), -400);
        ASSERT_TRUE(sound.FadeOut(1000));
        EXPECT_FALSE(sound.IsPlay());
        EXPECT_EQ(sound.GetVolumeLevel(), 0);
        ASSERT_TRUE(sound.PlayRepeat(2, 0.0));
        EXPECT_TRUE(sound.IsLoop());
    });
    stranger.join();
}

// The game thread, a loader thread and the timer thread use each object at once, and objects go while
// their fades and repeats run; the sanitizers see any callback that reaches a destroyed object.
TEST_F(SoundObjectTest, ObjectsUsedFromThreeThreadsAndDestroyedWhileTheyFade) {
    const std::string file = Counting("a.wav", 0.03);
    std::atomic<bool> mixing{true};
    std::thread mixer([&] {
        while (mixing.load()) {
            Mix(0.005);
            usleep(1000);
        }
    });
    std::mt19937 random(7);
    for (int round = 0; round < 16; ++round) {
        auto sound = std::make_unique<CSoundEx>();
        ASSERT_TRUE(sound->Load(file));
        ASSERT_TRUE(sound->FadeIn(4, 30, 0.0));
        sound->FadePan(500, 30);
        std::thread loader([&sound, seed = random()] {
            std::mt19937 own(seed);
            for (int i = 0; i < 16; ++i) {
                switch (own() % 8) {
                case 0:
                    sound->SetVolumeLevel(static_cast<int32_t>(own() % 1001));
                    break;
                case 1:
                    sound->FadeVolume(static_cast<int32_t>(own() % 1001), 20);
                    break;
                case 2:
                    sound->PlayRepeat(3, 0.0);
                    break;
                case 3:
                    sound->FadeOut(15);
                    break;
                case 4:
                    sound->Pause();
                    sound->Replay();
                    break;
                case 5:
                    sound->FadePan(-300, 15);
                    break;
                case 6:
                    sound->GetVolumeLevel();
                    sound->GetPanLevel();
                    break;
                default:
                    sound->FadeIn(2, 15, 0.0);
                    break;
                }
                usleep(own() % 500);
            }
        });
        for (int i = 0; i < 8; ++i) {
            sound->FadeVolume(static_cast<int32_t>(random() % 1001), 15);
            sound->IsPlay();
            usleep(random() % 500);
        }
        loader.join();
        sound->FadeIn(3, 30, 0.0);
        sound->FadePan(-800, 45);
        usleep(random() % 20000);
        sound.reset();
    }
    mixing = false;
    mixer.join();
}

} // namespace
