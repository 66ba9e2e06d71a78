// A window's sound device on the null output, sound files in a temporary folder, and reading the mix.
#pragma once

#include "engine/base/sound/DirectSoundManager.h"
#include "engine/base/sound/WaveSound.h"
#include "platform/audio/Output.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <unistd.h>

namespace CorvelTest {

inline QuonGameSDK4th::Base::HWND FakeWindow(uintptr_t n) {
    return reinterpret_cast<QuonGameSDK4th::Base::HWND>(0x5000 + n * 16);
}

// Frames of 44.1 kHz 16-bit stereo that tell which frame played: frame i holds (i mod 16384) + 1 on the
// left and its negation on the right, so no frame is silent.
inline std::string CountingFrames(uint32_t frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<int16_t>((i & 0x3FFF) + 1);
        samples[2 * i + 1] = static_cast<int16_t>(-samples[2 * i]);
    }
    return Bytes(samples);
}

// What a counting frame mixed at full volume shows: its number modulo 16384, or -1 for silence.
inline int32_t FrameOf(const std::vector<int16_t>& mix, double frame) {
    return mix[2 * static_cast<size_t>(frame)] - 1;
}
inline int32_t Counted(uint32_t frame) {
    return static_cast<int32_t>(frame & 0x3FFF);
}

class SoundTest : public ::testing::Test {
protected:
    static constexpr uint32_t kRate = 44100;

    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(QuonGameSDK4th::Base::Sound::CDirectSoundManager::Initialize(m_Window));
    }
    void TearDown() override {
        QuonGameSDK4th::Base::Sound::CDirectSoundManager::Release(m_Window);
        QuonGameSDK4th::Base::Sound::WaveSoundUnmuteAll();
        Platform::Audio::ClearInjectedFailures();
        Platform::Audio::ResetDeviceCaps();
        auto* config = QuonGameSDK4th::Base::Sound::CDirectSoundConfig::_GetInnerConfig();
        config->ctrlPan = true;
        config->ctrlFrequency = false;
        config->globalFocus = true;
        config->hardware = false;
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }

    std::string Put(const std::string& name, const std::string& bytes) {
        m_Folder.Write(name, bytes);
        return m_Folder.Windows(name);
    }
    // A WAVE file of counting frames lasting the given seconds.
    std::string Counting(const std::string& name, double seconds) {
        return Put(name, Wave(2, 16, kRate, CountingFrames(static_cast<uint32_t>(seconds * kRate))));
    }
    static std::vector<int16_t> Mix(double seconds) {
        return Platform::Audio::MixNullOutput(static_cast<uint32_t>(seconds * kRate + 0.5));
    }
    // Waits in real time until the condition holds; false after the time-out.
    static bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
        for (int waited = 0; waited < milliseconds; waited += 5) {
            if (condition()) {
                return true;
            }
            usleep(5 * 1000);
        }
        return condition();
    }

    QuonGameSDK4th::Base::HWND m_Window = FakeWindow(1);
    TempFolder m_Folder;
};

} // namespace CorvelTest
