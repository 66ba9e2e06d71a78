// A WAVE and a streamed Ogg played through SDL audio on its "disk" driver, found in the file it writes.
#include "tests/engine/base/sound/SoundFixture.h"
#include "tests/support/ScopedVariable.h"

#include <cstdlib>
#include <filesystem>

using namespace QuonGameSDK4th::Base::Sound;
using namespace CorvelTest;
using QuonGameSDK4th::Base::HWND;

namespace {

// Rising zero crossings of the left side over a run of frames, as a frequency.
double Frequency(const std::vector<int16_t>& samples, size_t first, size_t frames) {
    int rising = 0;
    for (size_t i = first; i + 1 < first + frames; ++i) {
        if (samples[2 * i] < 0 && samples[2 * i + 2] >= 0) {
            ++rising;
        }
    }
    return rising * 44100.0 / static_cast<double>(frames);
}

// Whether a run of frames is partly silent (a sound starting or ending within it): its pitch then reads low,
// a 1 kHz tone over a third of it as 300 Hz.
bool PartlySilent(const std::vector<int16_t>& samples, size_t first, size_t frames) {
    size_t zeros = 0;
    for (size_t i = first; i < first + frames; ++i) {
        zeros += samples[2 * i] == 0 ? 1 : 0;
    }
    return zeros > frames / 20;
}

constexpr uintmax_t kSecondBytes = 44100 * 4;

uintmax_t CapturedBytes(const std::string& file) {
    std::error_code ignored;
    const uintmax_t size = std::filesystem::file_size(file, ignored);
    return size == static_cast<uintmax_t>(-1) ? 0 : size;
}

TEST(SoundOutputTest, WaveAndStreamedOggAreHeardThroughSdl) {
    TempFolder folder;
    const std::string capture = (folder.Host() / "out.raw").string();
    CorvelTest::ScopedVariable driver("SDL_AUDIODRIVER", "disk");
    CorvelTest::ScopedVariable diskFile("SDL_DISKAUDIOFILE", capture.c_str());
    folder.Write("se.wav", Wave(2, 16, 44100, Bytes(Tone(44100 / 2, 2, 44100, 1000))));
    folder.Write("bgm.ogg", EncodeOgg(Tone(22050 * 4, 2, 22050, 300), 2, 22050));
    const HWND window = FakeWindow(3);
    ASSERT_TRUE(CDirectSoundManager::Initialize(window));
    ASSERT_EQ(Platform::Audio::GetOpenOutput(), Platform::Audio::OutputKind::Sdl);
    {
        CWaveSound effect(window);
        CWaveSound music(window);
        ASSERT_TRUE(effect.Load(folder.Windows("se.wav")));
        ASSERT_TRUE(music.Load(folder.Windows("bgm.ogg")));
        ASSERT_TRUE(effect.Play(false, 0.0));
        usleep(700 * 1000);
        // The driver's thread runs late on a loaded machine: the waits are for what it has written.
        for (int n = 0; n < 50 && effect.IsPlay(); ++n) {
            usleep(100 * 1000);
        }
        EXPECT_FALSE(effect.IsPlay());
        ASSERT_TRUE(music.Play(true, 0.0));
        const uintmax_t musicStart = CapturedBytes(capture);
        usleep(1200 * 1000);
        for (int n = 0; n < 50 && CapturedBytes(capture) < musicStart + kSecondBytes; ++n) {
            usleep(100 * 1000);
        }
    }
    CDirectSoundManager::Release(window);

    const std::string bytes = folder.Read("out.raw");
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    // Look at each tenth of a second: the effect at 1 kHz comes first, then the music at 300 Hz.
    const size_t block = 4410;
    int effectBlocks = 0;
    int musicBlocks = 0;
    bool musicBeforeEffect = false;
    for (size_t first = 0; (first + block) * 2 <= samples.size(); first += block) {
        if (PartlySilent(samples, first, block)) {
            continue;
        }
        const double hz = Frequency(samples, first, block);
        if (std::abs(hz - 1000) < 30) {
            ++effectBlocks;
            musicBeforeEffect = musicBeforeEffect || musicBlocks > 0;
        } else if (std::abs(hz - 300) < 30) {
            ++musicBlocks;
        }
    }
    EXPECT_GE(effectBlocks, 3);
    EXPECT_GE(musicBlocks, 6);
    EXPECT_FALSE(musicBeforeEffect);
}

} // namespace
