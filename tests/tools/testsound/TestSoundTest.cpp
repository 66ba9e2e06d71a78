// The test tune reads back through the engine's audio reader, long enough to stream and at its pitch.
#include "tools/testsound/TestSound.h"

#include "engine/base/sound/AudioFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace Tools::TestSound {
namespace {

// Checks the sound writers by decoding their Ogg files with the engine's CAudioFile and passing
// the samples to Listen, which reports pitch and loudness. Each test writes into its own temporary
// folder, opens a file, checks its length and, where pitch matters, reads an exact number of bytes
// first. Buffers hold interleaved 16-bit samples: Read is given bytes, Listen is given frames, and
// mixing up the two would shift the measured pitch or overrun the buffer.
TEST(TestSound, EngineDecodesTheTuneAtItsPitch) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WriteTune((folder.Host() / "testtune.ogg").string()));
    QuonGameSDK4th::Base::Sound::CAudioFile file;
    ASSERT_TRUE(file.Open(folder.Windows("testtune.ogg")));
    EXPECT_NEAR(file.GetLength(), kTuneSeconds, 0.001);
    EXPECT_GE(file.GetLength(), 3.0) << "plays as a stream";
    // Rate and channel count must be right before going on, since the buffer size and the pitch
    // calculation below both depend on them.
    ASSERT_EQ(file.GetFormat()->nSamplesPerSec, static_cast<uint32_t>(kTuneRate));
    ASSERT_EQ(file.GetFormat()->nChannels, kTuneChannels);
    // Room for one second: kTuneRate frames with one sample for each channel.
    std::vector<int16_t> pcm(static_cast<size_t>(kTuneRate) * kTuneChannels);
    // Two bytes a sample. A short read would leave zeros at the end of the buffer and falsify both
    // pitch and loudness.
    ASSERT_EQ(file.Read(pcm.data(), static_cast<uint32_t>(pcm.size() * 2), false, nullptr), pcm.size() * 2);
    const Heard heard = Listen(pcm.data(), kTuneRate, kTuneChannels, kTuneRate);
    EXPECT_NEAR(heard.hz, kTuneHz, 1.0);
    EXPECT_GT(heard.rms, 3000.0);
}

TEST(TestSound, SystemSoundsAreThreeShortBlipsOfRisingPitch) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WriteSystemSounds(folder.Host().string()));
    // Carries the previous pitch through the loop, so the order of the names matters: 004, then
    // 001, then 002, each more than 50 Hz above the one before.
    double lastHz = 0.0;
    for (const char* name : {"sys\\004.ogg", "sys\\001.ogg", "sys\\002.ogg"}) {
        QuonGameSDK4th::Base::Sound::CAudioFile file;
        ASSERT_TRUE(file.Open(folder.Windows(name))) << name;
        EXPECT_LT(file.GetLength(), 0.5) << name;
        // A twentieth of a second, 50 ms, is enough to measure and short enough to fit within a
        // blip.
        std::vector<int16_t> pcm(static_cast<size_t>(kTuneRate / 20) * kTuneChannels);
        ASSERT_EQ(file.Read(pcm.data(), static_cast<uint32_t>(pcm.size() * 2), false, nullptr),
                  pcm.size() * 2);
        const Heard heard = Listen(pcm.data(), kTuneRate / 20, kTuneChannels, kTuneRate);
        EXPECT_GT(heard.hz, lastHz + 50.0) << name;
        EXPECT_GT(heard.rms, 1000.0) << name;
        lastHz = heard.hz;
    }
    // A file where the folder would go.
    folder.Write("blocked", "");
    // The path names an existing file, so no sys folder can be made below it, and the writer has
    // to report that by returning false.
    EXPECT_FALSE(WriteSystemSounds((folder.Host() / "blocked").string()));
}

// Opening the file proves it decodes as far as its header, and the length is compared within 10
// ms. Pitch is not measured here.
TEST(TestSound, TheDemoSoundsAreShortTonesTheEngineDecodes) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WriteDemoSounds(folder.Host().string()));
    for (const char* name : {"se/se_kin01.ogg", "se/se_kin02.ogg", "se/se_bun01.ogg", "se/se_bun02.ogg",
                             "se/se_nuke25.ogg", "se/se_gusya.ogg", "se/se_bakin.ogg"}) {
        QuonGameSDK4th::Base::Sound::CAudioFile file;
        ASSERT_TRUE(file.Open(folder.Windows(name))) << name;
        EXPECT_NEAR(file.GetLength(), 0.25, 0.01) << name;
    }
}

// The music and the voices must be told apart by their pitch in a captured mix.
TEST(TestSound, TheTalkSampleHasMusicVoicesAndAnEffectOfTheirOwnPitches) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WriteTalkDemoSounds(folder.Host().string()));
    struct Expected {
        const char* name;
        double seconds, hz;
    };
    for (const Expected& e : {Expected{"bgm\\talkdemo.ogg", kTuneSeconds, kTalkMusicHz},
                              Expected{"voice\\talkdemo001.ogg", kTuneSeconds, kTuneHz},
                              Expected{"voice\\talkdemo003.ogg", kTuneSeconds, kTuneHz},
                              Expected{"se\\talkdemo_se.ogg", 0.25, kTalkEffectHz}}) {
        QuonGameSDK4th::Base::Sound::CAudioFile file;
        ASSERT_TRUE(file.Open(folder.Windows(e.name))) << e.name;
        EXPECT_NEAR(file.GetLength(), e.seconds, 0.01) << e.name;
        // A tenth of a second, which also fits inside the quarter-second effect.
        std::vector<int16_t> pcm(static_cast<size_t>(kTuneRate / 10) * kTuneChannels);
        ASSERT_EQ(file.Read(pcm.data(), static_cast<uint32_t>(pcm.size() * 2), false, nullptr),
                  pcm.size() * 2);
        // In 0.1 seconds one cycle more or less is worth 10 Hz, hence a wider tolerance than for
        // the tune measured over a full second.
        EXPECT_NEAR(Listen(pcm.data(), kTuneRate / 10, kTuneChannels, kTuneRate).hz, e.hz, 15.0) << e.name;
    }
}

TEST(TestSound, ListenTellsSilenceAndPitch) {
    // 2000 samples are 1000 stereo frames, which is the count passed to Listen.
    const std::vector<int16_t> silence(2000, 0);
    EXPECT_EQ(Listen(silence.data(), 1000, 2, 8000).rms, 0.0);
    EXPECT_EQ(Listen(silence.data(), 1000, 2, 8000).hz, 0.0);
    const std::vector<int16_t> tune = MakeTune();
    // Measured on the generated samples, before any Ogg encoding and over their whole length, so
    // the tolerance can be as tight as 0.1 Hz.
    EXPECT_NEAR(Listen(tune.data(), tune.size() / 2, 2, kTuneRate).hz, kTuneHz, 0.1);
    EXPECT_FALSE(WriteTune("/nonexistent-folder/testtune.ogg"));
}

} // namespace
} // namespace Tools::TestSound
