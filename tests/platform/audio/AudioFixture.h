// A sound device on the null output, and helpers to make buffers and read the mix.
#pragma once

#include "platform/audio/Output.h"
#include "platform/audio/SoundDevice.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace CorvelTest {

class AudioTest : public ::testing::Test {
protected:
    static constexpr uint32_t kControls = Platform::Audio::BufferFlags::CtrlVolume |
                                          Platform::Audio::BufferFlags::CtrlPan |
                                          Platform::Audio::BufferFlags::CtrlFrequency;

    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_EQ(Platform::Audio::CreateSoundDevice(&m_Device), 0);
        ASSERT_EQ(m_Device->Initialize(nullptr), 0);
        ASSERT_EQ(m_Device->SetCooperativeLevel(nullptr, Platform::Audio::CooperativeLevel::Priority), 0);
    }
    void TearDown() override {
        m_Device->Release();
        Platform::Audio::ClearInjectedFailures();
        Platform::Audio::ResetDeviceCaps();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }

    Platform::Audio::CSoundBuffer* MakeBuffer(const Platform::Audio::WaveFormat& format, uint32_t bytes,
                                              uint32_t flags = kControls) {
        Platform::Audio::BufferDesc desc;
        desc.dwSize = Platform::Audio::kBufferDescSize;
        desc.dwFlags = flags;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        Platform::Audio::CSoundBuffer* buffer = nullptr;
        EXPECT_EQ(m_Device->CreateSoundBuffer(&desc, &buffer), 0);
        return buffer;
    }

    // Writes bytes at an offset through Lock and Unlock.
    static void Fill(Platform::Audio::CSoundBuffer* buffer, uint32_t offset, const void* bytes,
                     uint32_t size) {
        void* first = nullptr;
        void* second = nullptr;
        uint32_t firstSize = 0;
        uint32_t secondSize = 0;
        ASSERT_EQ(buffer->Lock(offset, size, &first, &firstSize, &second, &secondSize, 0), 0);
        std::memcpy(first, bytes, firstSize);
        if (secondSize > 0) {
            std::memcpy(second, static_cast<const char*>(bytes) + firstSize, secondSize);
        }
        ASSERT_EQ(buffer->Unlock(first, firstSize, second, secondSize), 0);
    }

    // A buffer of one constant 16-bit stereo frame repeated.
    Platform::Audio::CSoundBuffer* MakeConstant(int16_t left, int16_t right, uint32_t frames,
                                                uint32_t flags = kControls) {
        Platform::Audio::CSoundBuffer* buffer = MakeBuffer(Pcm(2, 16, 44100), frames * 4, flags);
        std::vector<int16_t> samples(frames * 2);
        for (uint32_t i = 0; i < frames; ++i) {
            samples[2 * i] = left;
            samples[2 * i + 1] = right;
        }
        Fill(buffer, 0, samples.data(), frames * 4);
        return buffer;
    }

    Platform::Audio::CSoundDevice* m_Device = nullptr;
};

} // namespace CorvelTest
