// Each window's sound device: its creation steps, fallbacks and messages through the platform's failure
// hooks, the settings that buffers are made with, and the buffer wrappers' results.
#include "engine/base/sound/WaveSoundDS.h"
#include "platform/system/Com.h"
#include "tests/engine/base/sound/SoundFixture.h"
#include "tests/support/LogCapture.h"

using namespace QuonGameSDK4th::Base::Sound;
using namespace CorvelTest;
using QuonGameSDK4th::Base::HWND;
namespace Audio = Platform::Audio;

namespace {

const char* const kCreationFailed = "CDirectSound::CDirectSound() DirectSound作成に失敗しました";

struct CreationCase {
    const char* what;
    std::function<void()> inject;
    std::vector<std::string> messages;
    bool registered;
    bool primary;
};

TEST_F(SoundTest, DeviceCreationFallsBackAndReportsEachFailure) {
    const CreationCase cases[] = {
        {"COM cannot start", [] { Platform::System::FailCoInitialize(1); }, {kCreationFailed}, false, false},
        {"no device object",
         [] { Audio::InjectFailure(Audio::Call::CreateDevice, Audio::Result::Fail, 1); },
         {"CDirectSound::_Initialize() CoCreateInstanceに失敗しました", kCreationFailed},
         false,
         false},
        {"Initialize fails",
         [] { Audio::InjectFailure(Audio::Call::Initialize, Audio::Result::NoDriver, 1); },
         {"CDirectSound::_Initialize() Initializeに失敗しました", kCreationFailed},
         false,
         false},
        {"priority refused",
         [] { Audio::InjectFailure(Audio::Call::CooperativePriority, Audio::Result::Fail, 1); },
         {"CDirectSound::_Initialize() SetCooperativeLevel(DSSCL_PRIORITY)に失敗しました"},
         true,
         false},
        {"no primary buffer",
         [] { Audio::InjectFailure(Audio::Call::CreateSoundBuffer, Audio::Result::OutOfMemory, 1); },
         {"CDirectSound::_Initialize() PrimaryBuffer作成に失敗しました"},
         true,
         false},
        {"primary format refused",
         [] { Audio::InjectFailure(Audio::Call::SetFormat, Audio::Result::Fail, 1); },
         {"CDirectSound::_Initialize() PrimaryBuffer作成に失敗しました"},
         true,
         false},
        {"primary does not play",
         [] { Audio::InjectFailure(Audio::Call::Play, Audio::Result::Fail, 1); },
         {"CDirectSound::_CreatePrimaryBuffer() プライマリバッファ再生失敗"},
         true,
         true},
        {"both levels refused",
         [] {
             Audio::InjectFailure(Audio::Call::CooperativePriority, Audio::Result::Fail, 1);
             Audio::InjectFailure(Audio::Call::CooperativeNormal, Audio::Result::Fail, 1);
         },
         {"CDirectSound::_Initialize() SetCooperativeLevel(DSSCL_PRIORITY)に失敗しました",
          "CDirectSound::_Initialize() SetCooperativeLevel(DSSCL_NORMAL)に失敗しました", kCreationFailed},
         false,
         false},
        {"nothing fails", [] {}, {}, true, true},
    };
    const std::string file = Put("short.wav", Wave(1, 16, 8000, std::string(8000, '\1')));
    uintptr_t n = 10;
    // Each on a thread of its own, which holds no COM count yet.
    for (const CreationCase& c : cases) {
        std::thread([&] {
            const HWND window = FakeWindow(++n);
            const int comBefore = Platform::System::GetCoInitializeBalance();
            LogCapture log;
            c.inject();
            EXPECT_EQ(CDirectSoundManager::Initialize(window), c.registered) << c.what;
            EXPECT_EQ(log.Lines(), c.messages) << c.what;
            CDirectSound* device = CDirectSoundManager::Find(window);
            ASSERT_EQ(device != nullptr, c.registered) << c.what;
            CWaveSound sound(window);
            EXPECT_EQ(sound.Load(file), c.registered) << c.what;
            if (device != nullptr) {
                EXPECT_TRUE(device->IsInitialized());
                CDirectSoundPrimaryBuffer* primary = device->GetPrimaryBuffer();
                ASSERT_EQ(primary != nullptr, c.primary) << c.what;
                uint32_t status = 0;
                if (primary != nullptr && c.messages.empty()) {
                    EXPECT_EQ(primary->GetStatus(&status), 1);
                    EXPECT_EQ(status, Audio::Status::Playing | Audio::Status::Looping) << "kept playing";
                }
            }
            sound.Release();
            CDirectSoundManager::Release(window);
            EXPECT_EQ(CDirectSoundManager::Find(window), nullptr);
            EXPECT_EQ(Platform::System::GetCoInitializeBalance(), comBefore) << c.what;
            Audio::ClearInjectedFailures();
        }).join();
    }
}

TEST_F(SoundTest, ASecondDeviceForAWindowIsRefused) {
    CDirectSound* first = CDirectSoundManager::Find(m_Window);
    LogCapture log;
    EXPECT_FALSE(CDirectSoundManager::Initialize(m_Window));
    EXPECT_TRUE(
        log.Contains("CDirectSoundManager::Initialize() hWndにDirectSoundが複数作成されようとしました"));
    EXPECT_EQ(CDirectSoundManager::Find(m_Window), first);
    CDirectSoundManager::Release(FakeWindow(99));
    EXPECT_EQ(CDirectSoundManager::Find(m_Window), first);
}

TEST_F(SoundTest, DevicesNeverReleasedAreReportedAtTheEnd) {
    LogCapture log;
    {
        CDirectSoundManager manager;
        ASSERT_TRUE(manager.Add(FakeWindow(7)));
        EXPECT_NE(manager.Get(FakeWindow(7)), nullptr);
    }
    EXPECT_TRUE(log.Contains(
        "CDirectSoundManager::~CDirectSoundManager() DirectSoundが解放されずにいるものがあります"));
    LogCapture quiet;
    { CDirectSoundManager manager; }
    EXPECT_TRUE(quiet.Lines().empty());
}

TEST_F(SoundTest, HardwareSettingFollowsTheCapabilities) {
    struct Case {
        uint32_t flags;
        uint32_t voices;
        bool hardware;
    };
    const uint32_t both = Audio::CapsFlags::Secondary16Bit | Audio::CapsFlags::SecondaryStereo;
    for (const Case& c :
         {Case{both, 17, true}, Case{both, 16, false}, Case{Audio::CapsFlags::Secondary16Bit, 64, false},
          Case{Audio::CapsFlags::SecondaryStereo, 64, false}}) {
        Audio::DeviceCaps caps = Audio::DefaultDeviceCaps();
        caps.dwFlags = c.flags;
        caps.dwMaxHwMixingAllBuffers = c.voices;
        Audio::SetDeviceCaps(caps);
        ASSERT_TRUE(CDirectSoundManager::Initialize(FakeWindow(20)));
        EXPECT_EQ(CDirectSoundConfig::_GetInnerConfig()->hardware.load(), c.hardware)
            << c.flags << " " << c.voices;
        EXPECT_EQ(CDirectSoundManager::Find(FakeWindow(20))->GetCaps().dwMaxHwMixingAllBuffers, c.voices);
        CDirectSoundManager::Release(FakeWindow(20));
    }
}

TEST_F(SoundTest, BufferFlagsFollowTheSettings) {
    using namespace Audio::BufferFlags;
    CDirectSoundConfig::_InnerConfig* config = CDirectSoundConfig::_GetInnerConfig();
    struct Case {
        bool pan, frequency, focus, hardware, notify;
        uint32_t flags;
    };
    const uint32_t always = GetCurrentPosition2 | CtrlVolume;
    for (const Case& c : {Case{true, false, true, false, false, always | LocSoftware | GlobalFocus | CtrlPan},
                          Case{false, true, false, true, true, always | CtrlFrequency | CtrlPositionNotify},
                          Case{false, false, false, false, false, always | LocSoftware}}) {
        config->ctrlPan = c.pan;
        config->ctrlFrequency = c.frequency;
        config->globalFocus = c.focus;
        config->hardware = c.hardware;
        CDirectSoundBuffer buffer(CDirectSoundManager::Find(m_Window));
        const WAVEFORMATEX format = Pcm(1, 8, 8000);
        ASSERT_TRUE(buffer.Create(&format, 1001, c.notify));
        EXPECT_EQ(buffer.GetSoundBuffer()->GetCreationFlags(), c.flags);
        EXPECT_EQ(buffer.GetNotify(), nullptr);
        EXPECT_EQ(buffer.SetFrequency(11025), c.frequency);
        EXPECT_EQ(buffer.SetPan(100), c.pan);
    }
}

TEST_F(SoundTest, WrappersReportALostBufferAsMinusOne) {
    CDirectSoundBuffer buffer(CDirectSoundManager::Find(m_Window));
    const WAVEFORMATEX format = Pcm(2, 16, 44100);
    ASSERT_TRUE(buffer.Create(&format, 4096, false));
    EXPECT_EQ(buffer.Play(true), 1);
    buffer.GetSoundBuffer()->Lose();
    uint32_t status = 0;
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    EXPECT_EQ(buffer.GetStatus(&status), -1);
    EXPECT_EQ(buffer.Play(false), -1);
    EXPECT_EQ(buffer.Lock(0, 16, &region1, &size1, &region2, &size2), -1);
    Audio::InjectFailure(Audio::Call::Restore, Audio::Result::BufferLost, 1);
    EXPECT_EQ(buffer.Restore(), -1);
    Audio::InjectFailure(Audio::Call::Restore, Audio::Result::Fail, 1);
    EXPECT_EQ(buffer.Restore(), 0);
    EXPECT_EQ(buffer.Restore(), 1);
    EXPECT_EQ(buffer.GetStatus(&status), 1);
    EXPECT_EQ(buffer.Lock(4000, 16, &region1, &size1, &region2, &size2), 1);
    EXPECT_EQ(size1, 16u);
    EXPECT_EQ(size2, 0u);
    buffer.Release();
    EXPECT_EQ(buffer.Play(true), 0);
    EXPECT_FALSE(buffer.SetVolume(0));
    CDirectSoundBuffer orphan(nullptr);
    EXPECT_FALSE(orphan.Create(&format, 4096, false));
    EXPECT_EQ(orphan.GetStatus(&status), 0);
}

TEST_F(SoundTest, FrequencyNeedsItsSetting) {
    CWaveSound sound(m_Window);
    ASSERT_TRUE(sound.Load(Put("a.wav", Wave(1, 16, 8000, std::string(800, '\1')))));
    EXPECT_FALSE(sound.SetFrequency(11025));
    EXPECT_EQ(sound.GetFrequency(), 0);
    CDirectSoundConfig::_GetInnerConfig()->ctrlFrequency = true;
    ASSERT_TRUE(sound.Load(Put("a.wav", Wave(1, 16, 8000, std::string(800, '\1')))));
    EXPECT_TRUE(sound.SetFrequency(11025));
    EXPECT_EQ(sound.GetFrequency(), 11025);
}

} // namespace
