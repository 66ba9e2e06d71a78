// The real outputs: SDL audio heard through SDL's "disk" driver, and the silent stand-in when SDL has no
// device.
#include "tests/platform/audio/AudioFixture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

using namespace Platform::Audio;
using CorvelTest::Pcm;

namespace {

class OutputTest : public ::testing::Test {
protected:
    void TearDown() override { SelectOutput(OutputKind::Sdl); }

    CorvelTest::ScopedVariable m_Driver{"SDL_AUDIODRIVER"};
    CorvelTest::ScopedVariable m_DiskFile{"SDL_DISKAUDIOFILE"};

    CSoundBuffer* MakeLoop(CSoundDevice* device, const std::vector<int16_t>& samples) {
        const WaveFormat format = Pcm(2, 16, 44100);
        BufferDesc desc;
        desc.dwSize = kBufferDescSize;
        desc.dwFlags = BufferFlags::CtrlVolume;
        desc.dwBufferBytes = static_cast<uint32_t>(samples.size() * 2);
        desc.lpwfxFormat = &format;
        CSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer), Result::Ok);
        void* region = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(buffer->Lock(0, desc.dwBufferBytes, &region, &size, nullptr, nullptr, 0), Result::Ok);
        std::memcpy(region, samples.data(), size);
        EXPECT_EQ(buffer->Unlock(region, size, nullptr, 0), Result::Ok);
        return buffer;
    }
};

TEST_F(OutputTest, PlaysThroughSdlIntoTheDiskDriversFile) {
    CorvelTest::TempFolder folder;
    const std::string file = (folder.Host() / "out.raw").string();
    m_Driver.Set("disk");
    m_DiskFile.Set(file.c_str());
    CSoundDevice* device = nullptr;
    ASSERT_EQ(CreateSoundDevice(&device), Result::Ok);
    ASSERT_EQ(device->Initialize(nullptr), Result::Ok);
    ASSERT_EQ(GetOpenOutput(), OutputKind::Sdl);
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, CooperativeLevel::Priority), Result::Ok);
    // 441 Hz: one period is 100 frames; the right side is silent.
    std::vector<int16_t> sine(2 * 4410);
    for (size_t i = 0; i < 4410; ++i) {
        sine[2 * i] =
            static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * static_cast<double>(i) / 100)));
    }
    CSoundBuffer* buffer = MakeLoop(device, sine);
    ASSERT_EQ(buffer->Play(0, 0, kPlayLooping), Result::Ok);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    buffer->Release();
    device->Release();
    ASSERT_EQ(GetOpenOutput(), OutputKind::None);

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    // Find 2000 frames of the tone: its peaks, its silent right side and its period.
    size_t start = 0;
    while (start < out.size() / 2 && out[2 * start] == 0) {
        ++start;
    }
    ASSERT_GE(out.size() / 2, start + 2001) << "too little of the tone was written";
    int peak = 0;
    int rising = 0;
    for (size_t i = start; i < start + 2000; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(out[2 * i])));
        EXPECT_EQ(out[2 * i + 1], 0);
        if (out[2 * i] < 0 && out[2 * i + 2] >= 0) {
            ++rising;
        }
    }
    EXPECT_NEAR(peak, 12000, 2);
    EXPECT_NEAR(rising, 20, 1);
}

TEST_F(OutputTest, WithoutASoundDeviceSoundsPlaySilentlyInRealTime) {
    m_Driver.Set("no-such-driver");
    CSoundDevice* device = nullptr;
    ASSERT_EQ(CreateSoundDevice(&device), Result::Ok);
    ASSERT_EQ(device->Initialize(nullptr), Result::Ok);
    EXPECT_EQ(GetOpenOutput(), OutputKind::Silent);
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, CooperativeLevel::Normal), Result::Ok);
    // A tenth of a second, played once.
    CSoundBuffer* buffer = MakeLoop(device, std::vector<int16_t>(2 * 4410, 100));
    ASSERT_EQ(buffer->Play(0, 0, 0), Result::Ok);
    uint32_t status = Status::Playing;
    for (int i = 0; i < 200 && status != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(buffer->GetStatus(&status), Result::Ok);
    }
    EXPECT_EQ(status, 0u);
    buffer->Release();
    device->Release();
    EXPECT_EQ(GetOpenOutput(), OutputKind::None);
}

TEST_F(OutputTest, ADeviceReleasedWhileItsOutputStillOpensLeavesNothingOpen) {
    m_Driver.Set("no-such-driver");
    for (int round = 0; round < 3; ++round) {
        CSoundDevice* device = nullptr;
        ASSERT_EQ(CreateSoundDevice(&device), Result::Ok);
        ASSERT_EQ(device->Initialize(nullptr), Result::Ok);
        device->Release();
        EXPECT_EQ(GetOpenOutput(), OutputKind::None);
    }
}

} // namespace
