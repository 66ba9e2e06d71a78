// Streamed sounds on the null output, with the playback thread in real time: the first fill and the
// refills, the drain of a one-shot stream, looping across the file's end, positions, pause and replay,
// restores with the start attempt limit, and threads that do not outlive their plays.
#include "engine/base/sound/WaveSoundDS.h"
#include "tests/engine/base/sound/SoundFixture.h"
#include "tests/support/LogCapture.h"

#include <dirent.h>

using namespace QuonGameSDK4th::Base::Sound;
using namespace CorvelTest;
namespace Audio = Platform::Audio;

namespace {

constexpr uint32_t kSecond = 44100;

void Pause(int milliseconds) {
    usleep(milliseconds * 1000);
}

// The playback thread refills about once a second after it started.
constexpr int kAfterRefill = 1300;

TEST_F(SoundTest, StreamFillsTwoSecondsThenRefillsFromWhereTheFileWasMoved) {
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("ten.wav", 10.0)));
    ASSERT_TRUE(sound.GetInner()->IsStream());
    ASSERT_TRUE(sound.Play(false, 0.0));
    EXPECT_TRUE(sound.IsPlay());
    std::vector<int16_t> mix = Mix(1.0);
    EXPECT_EQ(FrameOf(mix, 0), Counted(0));
    EXPECT_EQ(FrameOf(mix, kSecond - 1), Counted(kSecond - 1));
    // Takes effect after what the ring already holds.
    ASSERT_TRUE(sound.SetCurrentPos(5.0));
    Pause(kAfterRefill);
    mix = Mix(1.0);
    EXPECT_EQ(FrameOf(mix, 0), Counted(kSecond));
    EXPECT_EQ(FrameOf(mix, kSecond - 1), Counted(2 * kSecond - 1));
    mix = Mix(0.5);
    EXPECT_EQ(FrameOf(mix, 0), Counted(5 * kSecond));
    EXPECT_EQ(FrameOf(mix, kSecond / 2 - 1), Counted(5 * kSecond + kSecond / 2 - 1));
    EXPECT_NEAR(sound.GetCurrentPos(), 5.5, 0.001);
    EXPECT_TRUE(sound.Stop());
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_DOUBLE_EQ(sound.GetCurrentPos(), 0.0);
    EXPECT_EQ(FrameOf(Mix(0.01), 0), -1);
}

TEST_F(SoundTest, OneShotStreamStartedNearItsEndDrainsAndRewinds) {
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("four.wav", 4.0)));
    // The first fill reaches the end: the thread drains after its first second.
    ASSERT_TRUE(sound.Play(false, 2.5));
    std::vector<int16_t> mix = Mix(0.9);
    EXPECT_EQ(FrameOf(mix, 0), Counted(2.5 * kSecond));
    Pause(kAfterRefill);
    EXPECT_TRUE(sound.IsPlay());
    mix = Mix(0.7);
    EXPECT_EQ(FrameOf(mix, 0.6 * kSecond - 1), Counted(4 * kSecond - 1));
    EXPECT_EQ(FrameOf(mix, 0.6 * kSecond), -1) << "silence follows the end";
    EXPECT_TRUE(WaitFor([&] { return !sound.IsPlay(); }, 3000));
    EXPECT_FALSE(sound.IsLoop());
    EXPECT_DOUBLE_EQ(sound.GetCurrentPos(), 0.0);
}

TEST_F(SoundTest, EndOfDataBelowThePlayCursorWaitsForTheWrap) {
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("three.wav", 3.2)));
    ASSERT_TRUE(sound.Play(false, 0.0));
    Mix(1.5);
    // The refill writes the last 1.2 seconds from ring offset 2 s: the end lands at 0.2 s, behind the cursor.
    Pause(kAfterRefill);
    EXPECT_TRUE(sound.IsPlay());
    std::vector<int16_t> mix = Mix(1.6);
    EXPECT_EQ(FrameOf(mix, 0), Counted(1.5 * kSecond));
    EXPECT_EQ(FrameOf(mix, 1.6 * kSecond - 1), Counted(3.1 * kSecond - 1));
    Pause(100);
    EXPECT_TRUE(sound.IsPlay()) << "the cursor wrapped but has not reached the end";
    mix = Mix(0.2);
    EXPECT_EQ(FrameOf(mix, 0.1 * kSecond - 1), Counted(3.2 * kSecond - 1));
    EXPECT_EQ(FrameOf(mix, 0.1 * kSecond), -1);
    EXPECT_TRUE(WaitFor([&] { return !sound.IsPlay(); }, 3000));
}

TEST_F(SoundTest, LoopingStreamRunsOnAcrossTheFileEnd) {
    constexpr uint32_t kLength = 3.5 * kSecond;
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("loop.wav", 3.5)));
    ASSERT_TRUE(sound.Play(true, 0.0));
    for (uint32_t second = 0; second < 5; ++second) {
        const std::vector<int16_t> mix = Mix(1.0);
        for (uint32_t frame : {0u, kSecond / 2, kSecond - 1}) {
            EXPECT_EQ(FrameOf(mix, frame), Counted((second * kSecond + frame) % kLength))
                << second << " " << frame;
        }
        if (second == 3) {
            // Just after the wrap: the length less what is queued, not a negative position.
            EXPECT_NEAR(sound.GetCurrentPos(), 0.5, 0.001);
            EXPECT_EQ(FrameOf(mix, kLength - 3 * kSecond), Counted(0));
            EXPECT_EQ(FrameOf(mix, kLength - 3 * kSecond - 1), Counted(kLength - 1));
        }
        EXPECT_TRUE(sound.IsPlay());
        Pause(1100);
    }
    EXPECT_TRUE(sound.IsLoop());
    EXPECT_TRUE(sound.Stop());
}

TEST_F(SoundTest, StreamPauseAndReplayResumeWhereItWas) {
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("ten.wav", 10.0)));
    ASSERT_TRUE(sound.Play(true, 0.0));
    Mix(1.0);
    EXPECT_TRUE(sound.Pause());
    EXPECT_FALSE(sound.Pause());
    EXPECT_TRUE(sound.IsPause());
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_EQ(FrameOf(Mix(0.1), 0), -1);
    ASSERT_TRUE(sound.Replay());
    EXPECT_FALSE(sound.IsPause());
    EXPECT_EQ(FrameOf(Mix(0.1), 0), Counted(kSecond));
    // Without a pause: from the start, still looping.
    ASSERT_TRUE(sound.Replay());
    EXPECT_TRUE(sound.IsLoop());
    EXPECT_EQ(FrameOf(Mix(0.1), 0), Counted(0));
    EXPECT_TRUE(sound.Stop());
}

TEST_F(SoundTest, StreamRestartsUpToItsFifthAttempt) {
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("ten.wav", 10.0)));
    for (int failures : {4, 5}) {
        LogCapture log;
        Audio::InjectFailure(Audio::Call::Play, Audio::Result::Fail, failures);
        EXPECT_EQ(sound.Play(false, 0.0), failures < 5) << failures;
        const std::vector<std::string> lines = log.Lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "CWaveSoundDSStream::_RestoreInnerThread()"),
                  failures);
        EXPECT_EQ(sound.IsPlay(), failures < 5);
        EXPECT_TRUE(sound.Stop());
        Audio::ClearInjectedFailures();
    }
}

TEST_F(SoundTest, LostStreamComesBackWhereItWas) {
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("ten.wav", 10.0)));
    ASSERT_TRUE(sound.SetVolume(-300));
    ASSERT_TRUE(sound.Play(true, 0.0));
    Mix(0.5);
    LogCapture log;
    Audio::LoseAllBuffers();
    EXPECT_TRUE(sound.IsPlay()) << "restored and started again";
    EXPECT_TRUE(log.Contains("CWaveSoundDSStream::Restore()"));
    EXPECT_EQ(sound.GetVolume(), -300);
    ASSERT_TRUE(sound.SetVolume(0));
    Pause(300);
    EXPECT_EQ(FrameOf(Mix(0.1), 0), Counted(kSecond / 2));
    EXPECT_TRUE(sound.Stop());
}

size_t ThreadCount() {
    size_t count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (readdir(tasks) != nullptr) {
            ++count;
        }
        closedir(tasks);
    }
    return count;
}

TEST_F(SoundTest, PlaysAndStopsLeaveNoThreadBehind) {
    const size_t before = ThreadCount();
    {
        CWaveSound sound(m_Window);
        ASSERT_TRUE(sound.Load(Counting("four.wav", 4.0)));
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(sound.Play(i % 2 == 0, 0.1 * i));
            Mix(0.01);
            if (i % 3 == 0) {
                EXPECT_TRUE(sound.Pause());
                EXPECT_TRUE(sound.Replay());
            }
            EXPECT_TRUE(sound.Stop());
        }
        ASSERT_TRUE(sound.Play(true, 0.0));
    }
    EXPECT_EQ(ThreadCount(), before);
}

} // namespace
