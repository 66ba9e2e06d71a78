// The sound device and its buffers on the null output: creation and its failure hooks, formats, controls,
// cursors, locks, status and loss.
#include "tests/platform/audio/AudioFixture.h"

#include <cmath>

using namespace Platform::Audio;
using CorvelTest::AudioTest;
using CorvelTest::Pcm;

namespace {

TEST(SoundDeviceCreationTest, FailureHooksAndCooperativeLevels) {
    SelectOutput(OutputKind::Null);
    CSoundDevice* device = nullptr;
    InjectFailure(Call::CreateDevice, Result::Fail, 1);
    EXPECT_EQ(CreateSoundDevice(&device), Result::Fail);
    EXPECT_EQ(device, nullptr);

    ASSERT_EQ(CreateSoundDevice(&device), Result::Ok);
    DeviceCaps caps;
    caps.dwSize = kDeviceCapsSize;
    EXPECT_EQ(device->GetCaps(&caps), Result::Uninitialized);
    InjectFailure(Call::Initialize, Result::NoDriver, 1);
    EXPECT_EQ(device->Initialize(nullptr), Result::NoDriver);
    EXPECT_EQ(GetOpenOutput(), OutputKind::None);
    EXPECT_EQ(device->Initialize(nullptr), Result::Ok);
    EXPECT_EQ(GetOpenOutput(), OutputKind::Null);
    EXPECT_EQ(device->Initialize(nullptr), Result::AlreadyInitialized);

    InjectFailure(Call::CooperativePriority, Result::Fail, 1);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, CooperativeLevel::Priority), Result::Fail);
    InjectFailure(Call::CooperativeNormal, Result::Fail, 1);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, CooperativeLevel::Normal), Result::Fail);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, 7), Result::InvalidParam);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, CooperativeLevel::Normal), Result::Ok);

    // At the normal level the primary buffer exists but its format cannot be set.
    BufferDesc desc;
    desc.dwSize = kBufferDescSize;
    desc.dwFlags = BufferFlags::PrimaryBuffer | BufferFlags::CtrlVolume;
    CSoundBuffer* primary = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &primary), Result::Ok);
    const WaveFormat output = Pcm(2, 16, 44100);
    EXPECT_EQ(primary->SetFormat(&output), Result::PriorityLevelNeeded);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, CooperativeLevel::Priority), Result::Ok);
    EXPECT_EQ(primary->SetFormat(&output), Result::Ok);
    WaveFormat read;
    EXPECT_EQ(primary->GetFormat(&read, sizeof(read), nullptr), Result::Ok);
    EXPECT_EQ(std::memcmp(&read, &output, sizeof(read)), 0);
    EXPECT_EQ(primary->Play(0, 0, 0), Result::InvalidParam);
    EXPECT_EQ(primary->Play(0, 0, kPlayLooping), Result::Ok);
    uint32_t status = 0;
    EXPECT_EQ(primary->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, Status::Playing | Status::Looping);
    primary->Release();
    device->Release();
    EXPECT_EQ(GetOpenOutput(), OutputKind::None);
    ClearInjectedFailures();
    SelectOutput(OutputKind::Sdl);
}

TEST_F(AudioTest, ReportsSoftwareMixingUnlessATestSetsCaps) {
    DeviceCaps caps;
    caps.dwSize = 20;
    EXPECT_EQ(m_Device->GetCaps(&caps), Result::InvalidParam);
    caps.dwSize = kDeviceCapsSize;
    ASSERT_EQ(m_Device->GetCaps(&caps), Result::Ok);
    EXPECT_EQ(caps.dwMaxHwMixingAllBuffers, 0u);
    EXPECT_NE(caps.dwFlags & CapsFlags::Secondary16Bit, 0u);

    DeviceCaps hardware = DefaultDeviceCaps();
    hardware.dwMaxHwMixingAllBuffers = 32;
    SetDeviceCaps(hardware);
    ASSERT_EQ(m_Device->GetCaps(&caps), Result::Ok);
    EXPECT_EQ(caps.dwMaxHwMixingAllBuffers, 32u);
}

TEST_F(AudioTest, CreatesPcmBuffersOfAnySizeAndRefusesOtherFormats) {
    for (const WaveFormat& format :
         {Pcm(1, 8, 22050), Pcm(2, 8, 8000), Pcm(1, 16, 100), Pcm(2, 16, 200000)}) {
        CSoundBuffer* buffer = MakeBuffer(format, 4099);
        ASSERT_NE(buffer, nullptr);
        WaveFormat read;
        uint32_t written = 0;
        EXPECT_EQ(buffer->GetFormat(&read, sizeof(read), &written), Result::Ok);
        EXPECT_EQ(written, 18u);
        EXPECT_EQ(std::memcmp(&read, &format, sizeof(read)), 0);
        buffer->Release();
    }

    struct Refused {
        const char* what;
        WaveFormat format;
    };
    std::vector<Refused> refused;
    auto add = [&](const char* what, auto change) {
        WaveFormat format = Pcm(2, 16, 44100);
        change(format);
        refused.push_back({what, format});
    };
    add("not PCM", [](WaveFormat& f) { f.wFormatTag = 3; });
    add("3 channels", [](WaveFormat& f) { f.nChannels = 3, f.nBlockAlign = 6, f.nAvgBytesPerSec = 264600; });
    add("24 bits",
        [](WaveFormat& f) { f.wBitsPerSample = 24, f.nBlockAlign = 6, f.nAvgBytesPerSec = 264600; });
    add("block alignment", [](WaveFormat& f) { f.nBlockAlign = 2; });
    add("bytes per second", [](WaveFormat& f) { f.nAvgBytesPerSec = 176401; });
    add("rate too low", [](WaveFormat& f) { f.nSamplesPerSec = 99, f.nAvgBytesPerSec = 396; });
    for (const Refused& entry : refused) {
        BufferDesc desc;
        desc.dwSize = kBufferDescSize;
        desc.dwFlags = BufferFlags::CtrlVolume;
        desc.dwBufferBytes = 4096;
        desc.lpwfxFormat = &entry.format;
        CSoundBuffer* buffer = reinterpret_cast<CSoundBuffer*>(1);
        EXPECT_EQ(m_Device->CreateSoundBuffer(&desc, &buffer), Result::BadFormat) << entry.what;
        EXPECT_EQ(buffer, nullptr);
    }

    const WaveFormat format = Pcm(2, 16, 44100);
    BufferDesc desc;
    desc.dwSize = kBufferDescSize;
    desc.lpwfxFormat = &format;
    CSoundBuffer* buffer = nullptr;
    for (uint32_t bytes : {0u, 3u, kBufferSizeMax + 1}) {
        desc.dwBufferBytes = bytes;
        EXPECT_EQ(m_Device->CreateSoundBuffer(&desc, &buffer), Result::InvalidParam) << bytes;
    }
    desc.dwBufferBytes = 64;
    desc.dwSize = 20;
    EXPECT_EQ(m_Device->CreateSoundBuffer(&desc, &buffer), Result::InvalidParam);
    desc.dwSize = kBufferDescSize;
    InjectFailure(Call::CreateSoundBuffer, Result::OutOfMemory, 1);
    EXPECT_EQ(m_Device->CreateSoundBuffer(&desc, &buffer), Result::OutOfMemory);
}

TEST_F(AudioTest, ControlsNeedTheirFlagsAndReadBackExactly) {
    CSoundBuffer* plain = MakeBuffer(Pcm(2, 16, 44100), 64, BufferFlags::CtrlVolume);
    EXPECT_EQ(plain->GetCreationFlags(), BufferFlags::CtrlVolume);
    int32_t value = 0;
    uint32_t frequency = 0;
    EXPECT_EQ(plain->SetPan(100), Result::ControlUnavailable);
    EXPECT_EQ(plain->GetPan(&value), Result::ControlUnavailable);
    EXPECT_EQ(plain->SetFrequency(22050), Result::ControlUnavailable);
    EXPECT_EQ(plain->GetFrequency(&frequency), Result::ControlUnavailable);
    plain->Release();

    CSoundBuffer* buffer = MakeBuffer(Pcm(2, 16, 44100), 64);
    for (int32_t volume : {-10000, -1234, 0}) {
        EXPECT_EQ(buffer->SetVolume(volume), Result::Ok);
        EXPECT_EQ(buffer->GetVolume(&value), Result::Ok);
        EXPECT_EQ(value, volume);
    }
    EXPECT_EQ(buffer->SetVolume(1), Result::InvalidParam);
    EXPECT_EQ(buffer->SetVolume(-10001), Result::InvalidParam);
    for (int32_t pan : {-10000, -77, 0, 9999, 10000}) {
        EXPECT_EQ(buffer->SetPan(pan), Result::Ok);
        EXPECT_EQ(buffer->GetPan(&value), Result::Ok);
        EXPECT_EQ(value, pan);
    }
    EXPECT_EQ(buffer->SetPan(10001), Result::InvalidParam);
    for (uint32_t hz : {100u, 12345u, 200000u}) {
        EXPECT_EQ(buffer->SetFrequency(hz), Result::Ok);
        EXPECT_EQ(buffer->GetFrequency(&frequency), Result::Ok);
        EXPECT_EQ(frequency, hz);
    }
    EXPECT_EQ(buffer->SetFrequency(99), Result::InvalidParam);
    EXPECT_EQ(buffer->SetFrequency(kFrequencyOriginal), Result::Ok);
    EXPECT_EQ(buffer->GetFrequency(&frequency), Result::Ok);
    EXPECT_EQ(frequency, 44100u);
    CSoundNotify* notify = nullptr;
    EXPECT_EQ(buffer->QueryNotify(&notify), Result::NoInterface);
    EXPECT_EQ(notify, nullptr);
    buffer->Release();
}

TEST_F(AudioTest, CursorsMoveWithTheMixAndWriteLeadsByTheLatency) {
    // 22050 Hz mono 16-bit: 2 bytes a block, half an output frame's rate.
    CSoundBuffer* buffer = MakeBuffer(Pcm(1, 16, 22050), 10001);
    uint32_t play = 1;
    uint32_t write = 1;
    EXPECT_EQ(buffer->SetCurrentPosition(101), Result::Ok);
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), Result::Ok);
    EXPECT_EQ(play, 100u) << "rounded down to a block";
    EXPECT_EQ(write, 100u) << "a stopped buffer's write cursor is its play cursor";
    EXPECT_EQ(buffer->SetCurrentPosition(10001), Result::InvalidParam);

    ASSERT_EQ(buffer->Play(0, 0, kPlayLooping), Result::Ok);
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), Result::Ok);
    EXPECT_EQ(play, 100u);
    EXPECT_EQ(write, 100u + 2 * 221) << "441 output frames of latency are 220.5 frames here";
    MixNullOutput(2000);
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), Result::Ok);
    EXPECT_EQ(play, 2100u);
    // 5000 whole blocks; the cursors wrap there.
    MixNullOutput(15000);
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), Result::Ok);
    EXPECT_EQ(play, (100u + 17000) % 10000);
    EXPECT_EQ(write, (play + 442) % 10000);
    buffer->Release();
}

TEST_F(AudioTest, OneShotStopsAtItsEndAndLoopingWraps) {
    CSoundBuffer* once = MakeConstant(1000, -1000, 100);
    CSoundBuffer* looped = MakeConstant(10, 20, 30);
    ASSERT_EQ(once->Play(0, 0, 0), Result::Ok);
    ASSERT_EQ(looped->Play(0, 0, kPlayLooping), Result::Ok);
    uint32_t status = 0;
    EXPECT_EQ(once->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, Status::Playing);
    EXPECT_EQ(looped->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, Status::Playing | Status::Looping);

    const std::vector<int16_t> mix = MixNullOutput(150);
    EXPECT_EQ(mix[2 * 99], 1010);
    EXPECT_EQ(mix[2 * 99 + 1], -980);
    EXPECT_EQ(mix[2 * 100], 10) << "the one-shot buffer is silent after its end";
    EXPECT_EQ(once->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, 0u);
    uint32_t play = 1;
    EXPECT_EQ(once->GetCurrentPosition(&play, nullptr), Result::Ok);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(looped->GetCurrentPosition(&play, nullptr), Result::Ok);
    EXPECT_EQ(play, (150u % 30) * 4);

    EXPECT_EQ(looped->Stop(), Result::Ok);
    EXPECT_EQ(looped->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(MixNullOutput(10)[0], 0);
    once->Release();
    looped->Release();
}

TEST_F(AudioTest, LockGivesTwoRegionsAcrossTheWrap) {
    CSoundBuffer* buffer = MakeBuffer(Pcm(2, 16, 44100), 1000);
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstSize = 0;
    uint32_t secondSize = 0;
    ASSERT_EQ(buffer->Lock(900, 300, &first, &firstSize, &second, &secondSize, 0), Result::Ok);
    EXPECT_EQ(firstSize, 100u);
    EXPECT_EQ(secondSize, 200u);
    void* start = nullptr;
    uint32_t startSize = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &start, &startSize, nullptr, nullptr, 0), Result::Ok);
    EXPECT_EQ(startSize, 0u);
    EXPECT_EQ(second, start);
    EXPECT_EQ(static_cast<char*>(first) - static_cast<char*>(start), 900);
    EXPECT_EQ(buffer->Unlock(first, firstSize, second, secondSize), Result::Ok);
    EXPECT_EQ(buffer->Unlock(static_cast<char*>(first) + 200, 1, nullptr, 0), Result::InvalidParam);

    ASSERT_EQ(buffer->Lock(999, 1000, &first, &firstSize, &second, &secondSize, 0), Result::Ok);
    EXPECT_EQ(firstSize, 1u);
    EXPECT_EQ(secondSize, 999u);
    EXPECT_EQ(buffer->Lock(1000, 1, &first, &firstSize, &second, &secondSize, 0), Result::InvalidParam);
    EXPECT_EQ(buffer->Lock(0, 1001, &first, &firstSize, &second, &secondSize, 0), Result::InvalidParam);
    EXPECT_EQ(buffer->Lock(500, 600, &first, &firstSize, nullptr, nullptr, 0), Result::InvalidParam);
    ASSERT_EQ(buffer->Lock(7, 0, &first, &firstSize, &second, &secondSize, LockFlags::EntireBuffer),
              Result::Ok);
    EXPECT_EQ(firstSize, 993u);
    EXPECT_EQ(secondSize, 7u);
    InjectFailure(Call::Lock, Result::Fail, 1);
    EXPECT_EQ(buffer->Lock(0, 4, &first, &firstSize, &second, &secondSize, 0), Result::Fail);
    buffer->Release();
}

TEST_F(AudioTest, LostBufferRefusesPlayAndLockUntilRestored) {
    CSoundBuffer* buffer = MakeConstant(500, 500, 64);
    ASSERT_EQ(buffer->Play(0, 0, kPlayLooping), Result::Ok);
    buffer->Lose();
    uint32_t status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, Status::BufferLost);
    EXPECT_EQ(buffer->Play(0, 0, 0), Result::BufferLost);
    void* region = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(buffer->Lock(0, 4, &region, &size, nullptr, nullptr, 0), Result::BufferLost);
    EXPECT_EQ(MixNullOutput(8)[0], 0);

    InjectFailure(Call::Restore, Result::BufferLost, 1);
    EXPECT_EQ(buffer->Restore(), Result::BufferLost);
    EXPECT_EQ(buffer->Restore(), Result::Ok);
    EXPECT_EQ(buffer->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(buffer->Play(0, 0, kPlayLooping), Result::Ok);
    EXPECT_EQ(MixNullOutput(8)[0], 0) << "a restored buffer's contents are gone";

    LoseAllBuffers();
    EXPECT_EQ(buffer->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, Status::BufferLost);
    buffer->Release();
}

TEST_F(AudioTest, BuffersOutliveTheirDevice) {
    CSoundBuffer* buffer = MakeConstant(100, 100, 64);
    ASSERT_EQ(buffer->Play(0, 0, kPlayLooping), Result::Ok);
    CSoundDevice* other = nullptr;
    ASSERT_EQ(CreateSoundDevice(&other), Result::Ok);
    ASSERT_EQ(other->Initialize(nullptr), Result::Ok);
    std::swap(other, m_Device);
    other->Release();
    uint32_t status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), Result::Uninitialized);
    EXPECT_EQ(buffer->Play(0, 0, 0), Result::Uninitialized);
    EXPECT_EQ(MixNullOutput(4)[0], 0);
    buffer->Release();
}

} // namespace
