// Wave sounds decoded whole: the kind chosen by length, play, stop, pause and replay with their positions,
// the blocking fade-out, restores of lost buffers, and a device released under sounds that other threads
// make and destroy.
#include "engine/base/sound/WaveSoundDS.h"
#include "tests/engine/base/sound/SoundFixture.h"
#include "tests/support/ManualClock.h"

#include <atomic>

using namespace QuonGameSDK4th::Base::Sound;
using namespace CorvelTest;
namespace Audio = Platform::Audio;

namespace {

TEST_F(SoundTest, ShortFilesPlayFromOneBufferLongOnesStream) {
    struct Case {
        std::string name;
        std::string bytes;
        bool stream;
    };
    const std::vector<int16_t> tone = Tone(8000 * 3, 1, 8000, 500);
    const std::vector<int16_t> shorter(tone.begin(), tone.begin() + 8000 * 29 / 10);
    for (const Case& c :
         {Case{"a.wav", Wave(1, 16, 8000, Bytes(shorter)), false},
          Case{"b.wav", Wave(1, 16, 8000, Bytes(tone)), true},
          Case{"c.ogg", EncodeOgg(shorter, 1, 8000), false}, Case{"d.ogg", EncodeOgg(tone, 1, 8000), true}}) {
        CWaveSound sound(m_Window);
        ASSERT_TRUE(sound.Load(Put(c.name, c.bytes))) << c.name;
        EXPECT_EQ(sound.GetInner()->IsStream(), c.stream) << c.name;
        EXPECT_EQ(sound.GetName(), m_Folder.Windows(c.name));
        EXPECT_NEAR(sound.GetLength(), c.stream ? 3.0 : 2.9, 0.0005) << c.name;
    }
    CWaveSound empty(m_Window);
    EXPECT_FALSE(empty.Load(Put("empty.wav", Wave(1, 16, 8000, ""))));
    EXPECT_FALSE(empty.Load(m_Folder.Windows("missing.wav")));
    EXPECT_EQ(empty.GetInner(), nullptr);
    EXPECT_FALSE(empty.Play(false, 0.0));
    EXPECT_EQ(empty.GetName(), "");
}

TEST_F(SoundTest, StaticPlayStopPauseAndReplayKeepTheirPositions) {
    ManualClock clock;
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("a.wav", 1.0)));
    ASSERT_TRUE(sound.SetCurrentPos(0.5));
    EXPECT_TRUE(sound.Stop()) << "a sound not playing keeps its position";
    EXPECT_DOUBLE_EQ(sound.GetCurrentPos(), 0.5);

    ASSERT_TRUE(sound.Play(false, 0.25));
    EXPECT_TRUE(sound.IsPlay());
    EXPECT_FALSE(sound.IsLoop());
    std::vector<int16_t> mix = Mix(0.25);
    EXPECT_EQ(FrameOf(mix, 0), Counted(11025));
    EXPECT_DOUBLE_EQ(sound.GetCurrentPos(), 0.5);

    EXPECT_TRUE(sound.Pause());
    EXPECT_FALSE(sound.Pause());
    EXPECT_TRUE(sound.IsPause());
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_DOUBLE_EQ(sound.GetCurrentPos(), 0.5);
    EXPECT_EQ(FrameOf(Mix(0.01), 0), -1);
    EXPECT_TRUE(sound.Replay());
    EXPECT_FALSE(sound.Replay());
    EXPECT_EQ(FrameOf(Mix(0.1), 0), Counted(22050));

    // The one-shot play ends by itself, rewound.
    mix = Mix(0.5);
    EXPECT_EQ(FrameOf(mix, 0.4 * kRate - 1), Counted(44099));
    EXPECT_EQ(FrameOf(mix, 0.4 * kRate), -1);
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_DOUBLE_EQ(sound.GetCurrentPos(), 0.0);

    ASSERT_TRUE(sound.Play(true, 0.9));
    EXPECT_TRUE(sound.IsLoop());
    mix = Mix(0.2);
    EXPECT_EQ(FrameOf(mix, 0.1 * kRate), 0) << "looping wraps to the start";
    EXPECT_TRUE(sound.Stop());
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_DOUBLE_EQ(sound.GetCurrentPos(), 0.0);
}

TEST_F(SoundTest, StaticFadeOutBlocksTwentyMillisecondsAndKeepsTheVolume) {
    ManualClock clock;
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("a.wav", 1.0)));
    ASSERT_TRUE(sound.SetVolume(-1000));
    ASSERT_TRUE(sound.Play(true, 0.0));
    uint32_t slept = clock.Slept();
    EXPECT_TRUE(sound.Play(true, 0.5)) << "playing again fades the playing sound out first";
    EXPECT_EQ(clock.Slept() - slept, 20u);
    EXPECT_TRUE(sound.IsPlay());
    slept = clock.Slept();
    EXPECT_TRUE(sound.Stop());
    EXPECT_EQ(clock.Slept() - slept, 20u);
    EXPECT_EQ(sound.GetVolume(), -1000);
    slept = clock.Slept();
    EXPECT_TRUE(sound.Stop());
    EXPECT_EQ(clock.Slept(), slept) << "nothing to fade";
}

TEST_F(SoundTest, StaticSoundsComeBackAfterALoss) {
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("a.wav", 1.0)));
    ASSERT_TRUE(sound.SetVolume(-2000));
    ASSERT_TRUE(sound.SetCurrentPos(0.5));
    Audio::LoseAllBuffers();
    EXPECT_TRUE(sound.Play(false, 0.25)) << "restored once, then played";
    EXPECT_EQ(sound.GetVolume(), -2000);
    Mix(0.01);
    EXPECT_NEAR(sound.GetCurrentPos(), 0.26, 0.001);

    Audio::LoseAllBuffers();
    EXPECT_FALSE(sound.IsPlay()) << "restored, stopped by the loss";
    EXPECT_TRUE(sound.Play(false, 0.0));

    Audio::LoseAllBuffers();
    Audio::InjectFailure(Audio::Call::CreateSoundBuffer, Audio::Result::OutOfMemory);
    EXPECT_FALSE(sound.Play(false, 0.0)) << "the reload fails";
    Audio::ClearInjectedFailures();
}

// Sounds of a device are released with it, while other threads keep making, playing and destroying sounds
// of that window; loads after the release fail.
TEST_F(SoundTest, DeviceReleasedUnderSoundsOfOtherThreads) {
    const std::string shortFile = Counting("short.wav", 0.2);
    const std::string longFile = Put("long.ogg", EncodeOgg(Tone(8000 * 4, 1, 8000, 300), 1, 8000));
    CWaveSound kept(m_Window);
    ASSERT_TRUE(kept.Load(longFile));
    ASSERT_TRUE(kept.Play(true, 0.0));
    std::atomic<bool> done{false};
    std::atomic<int> loads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            while (!done.load()) {
                auto sound = std::make_unique<CWaveSound>(m_Window);
                if (sound->Load(t == 0 ? longFile : shortFile)) {
                    ++loads;
                    sound->Play(t % 2 == 0, 0.0);
                    sound->SetVolume(-100 * t);
                    sound->IsPlay();
                }
            }
        });
    }
    std::thread mixer([&] {
        while (!done.load()) {
            Mix(0.01);
        }
    });
    ASSERT_TRUE(WaitFor([&] { return loads.load() > 20; }));
    CDirectSoundManager::Release(m_Window);
    EXPECT_EQ(kept.GetInner()->GetName(), "") << "the device's release released it";
    EXPECT_FALSE(kept.IsPlay());
    EXPECT_FALSE(kept.Load(shortFile));
    usleep(50 * 1000);
    loads = 0;
    usleep(50 * 1000);
    EXPECT_EQ(loads.load(), 0);
    done = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    mixer.join();
    ASSERT_TRUE(CDirectSoundManager::Initialize(m_Window));
}

} // namespace
