// The window mute: every loaded wave sound silent while the game window is inactive, each with its own
// volume back afterwards; also with a full table, during a fade and while other threads make sounds.
#include "engine/base/sound/WaveSoundDS.h"
#include "tests/engine/base/sound/SoundFixture.h"

#include <atomic>
#include <memory>

using namespace QuonGameSDK4th::Base::Sound;
using namespace CorvelTest;

namespace {

TEST_F(SoundTest, MuteSilencesEverySoundAndUnmuteGivesEachItsVolume) {
    const std::string file = Counting("a.wav", 0.5);
    std::vector<std::unique_ptr<CWaveSound>> sounds;
    for (int i = 0; i < 40; ++i) {
        sounds.push_back(std::make_unique<CWaveSound>(m_Window));
        ASSERT_TRUE(sounds.back()->Load(file));
        ASSERT_TRUE(sounds.back()->SetVolume(-10 * i));
        ASSERT_TRUE(sounds.back()->Play(true, 0.0));
    }
    WaveSoundUnmuteAll();
    EXPECT_EQ(sounds[7]->GetVolume(), -70) << "unmuting before a mute changes nothing";
    WaveSoundMuteAll();
    WaveSoundMuteAll();
    for (const auto& sound : sounds) {
        EXPECT_EQ(sound->GetVolume(), -10000);
    }
    EXPECT_EQ(FrameOf(Mix(0.01), 0), -1);
    // Loaded or set while muted: still silent, and the latest volume comes back.
    ASSERT_TRUE(sounds[3]->SetVolume(-555));
    EXPECT_EQ(sounds[3]->GetVolume(), -10000);
    ASSERT_TRUE(sounds[4]->Load(file));
    EXPECT_EQ(sounds[4]->GetVolume(), -10000);
    WaveSoundUnmuteAll();
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(sounds[i]->GetVolume(), i == 3 ? -555 : -10 * i) << i;
    }
}

TEST_F(SoundTest, ASoundBeyondAFullTableIsNeverMuted) {
    std::vector<std::unique_ptr<CWaveSound>> fillers;
    for (size_t i = 0; i < kWaveSoundTableSize; ++i) {
        fillers.push_back(std::make_unique<CWaveSound>(m_Window));
    }
    CWaveSound beyond(m_Window);
    ASSERT_TRUE(beyond.Load(Counting("a.wav", 0.5)));
    ASSERT_TRUE(beyond.SetVolume(-100));
    ASSERT_TRUE(beyond.Play(true, 0.0));
    WaveSoundMuteAll();
    EXPECT_EQ(beyond.GetVolume(), -100);
    ASSERT_TRUE(beyond.SetVolume(-200));
    EXPECT_EQ(beyond.GetVolume(), -200);
    EXPECT_NE(FrameOf(Mix(0.01), 0), -1);
    WaveSoundUnmuteAll();
    // A freed slot takes the next sound.
    fillers[12345].reset();
    CWaveSound next(m_Window);
    ASSERT_TRUE(next.Load(Counting("a.wav", 0.5)));
    WaveSoundMuteAll();
    EXPECT_EQ(next.GetVolume(), -10000);
    WaveSoundUnmuteAll();
}

// A fade on the timer thread keeps setting volumes while the window goes inactive and back.
TEST_F(SoundTest, MuteDuringAFadeKeepsTheBufferSilentAndUnmuteAppliesTheLatestVolume) {
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Counting("long.wav", 4.0)));
    ASSERT_TRUE(sound.Play(true, 0.0));
    std::atomic<bool> muted{false};
    std::atomic<bool> heard{false};
    std::thread fade([&] {
        for (int32_t volume = 0; volume >= -3000; volume -= 10) {
            sound.SetVolume(volume);
            if (muted.load() && sound.GetVolume() != -10000) {
                heard = true;
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        WaveSoundMuteAll();
        muted = true;
        std::this_thread::yield();
        muted = false;
        WaveSoundUnmuteAll();
    }
    WaveSoundMuteAll();
    muted = true;
    fade.join();
    EXPECT_FALSE(heard.load());
    EXPECT_EQ(sound.GetVolume(), -10000);
    WaveSoundUnmuteAll();
    EXPECT_EQ(sound.GetVolume(), -3000);
    EXPECT_TRUE(sound.Stop());
}

TEST_F(SoundTest, MuteWhileOtherThreadsMakeAndDestroySounds) {
    const std::string file = Counting("a.wav", 0.2);
    CWaveSound kept(m_Window);
    ASSERT_TRUE(kept.Load(file));
    ASSERT_TRUE(kept.SetVolume(-42));
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            while (!done.load()) {
                CWaveSound sound(m_Window);
                if (sound.Load(file)) {
                    sound.SetVolume(-t);
                    sound.Play(false, 0.0);
                }
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        WaveSoundMuteAll();
        WaveSoundUnmuteAll();
    }
    WaveSoundMuteAll();
    done = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(kept.GetVolume(), -10000);
    WaveSoundUnmuteAll();
    EXPECT_EQ(kept.GetVolume(), -42);
}

} // namespace
