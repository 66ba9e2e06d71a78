// The settings applied to the window, the channels and the game keys.
#include "engine/base/appframe/AppBase.h"
#include "game/app/App.h"
#include "game/app/SoundLevels.h"

using namespace QuonGameSDK4th;
using namespace QuonGameSDK4th::Base;

namespace {

// Entry numbers for GetConfigData. Level divides the volume entries by 100 and multiplies the
// switch entries in as they are, so it expects percentages for the first and 0 or 1 for the
// second.
constexpr int kFullScreenEntry = 0;
constexpr int kSwapKeysEntry = 15;
constexpr int kMasterVolumeEntry = 20;
constexpr int kBgmVolumeEntry = 21;
constexpr int kSoundEffectVolumeEntry = 22;
constexpr int kBgmOnEntry = 31;
constexpr int kSoundEffectOnEntry = 32;
constexpr int kMasterOnEntry = 36;
constexpr int kVoiceVolumeEntry = 24;
constexpr int kVoiceOnEntry = 34;

constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kKeyEnter = 13;
constexpr int kKeySpace = 32;
constexpr int kKeyEscape = 27;
constexpr int kKeyControl = 17;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;

// The channel's switch times the master share times its own percentage, times the scale.
int32_t Level(const GameLibrary::CConfigData& config, int onEntry, int volumeEntry, float scale) {
    const float master = static_cast<float>(config.GetConfigData(kMasterVolumeEntry)) / 100.0f *
                         static_cast<float>(config.GetConfigData(kMasterOnEntry));
    const float level = static_cast<float>(config.GetConfigData(onEntry)) * master *
                        (static_cast<float>(config.GetConfigData(volumeEntry)) / 100.0f) * scale;
    // The cast drops the fraction. With master volume 50, channel volume 50, both switches 1 and a
    // scale of 1000, the result is 0.5 * 0.5 * 1000 = 250; either switch at 0 gives 0.
    return static_cast<int32_t>(level);
}

} // namespace

int32_t SoundEffectLevel(const GameLibrary::CConfigData& config) {
    return Level(config, kSoundEffectOnEntry, kSoundEffectVolumeEntry, 1000.0f);
}

// The scale is half that of the other two channels: settings that give an effect level of 250 give
// 125 here.
int32_t BgmLevel(const GameLibrary::CConfigData& config) {
    return Level(config, kBgmOnEntry, kBgmVolumeEntry, 500.0f);
}

int32_t VoiceLevel(const GameLibrary::CConfigData& config) {
    return Level(config, kVoiceOnEntry, kVoiceVolumeEntry, 1000.0f);
}

void CApp::ApplyConfig() {
    const int32_t depth = m_ConfigData.GetConfigData(kFullScreenEntry);
    // The entry holds a depth, with 0 for a window. _Frame relies on this test: it writes the
    // actual bits to the entry before calling ApplyConfig, so the mode is not switched a second
    // time.
    if (depth != GetFullScreenBits()) {
        SetFullScreen(depth);
    }
    const int32_t effects = SoundEffectLevel(m_ConfigData);
    for (Sound::CSoundEx& sound : m_SystemSounds) {
        sound.SetVolumeLevel(effects);
    }
    m_SoundEffect.SetVolumeLevel(effects);
    m_Bgm.SetVolumeLevel(BgmLevel(m_ConfigData));
    m_ConfigData.NotifyUpdateConfig();
    BindKeys();
}

void CApp::BindKeys() {
    const bool enterConfirms = m_ConfigData.GetConfigData(kSwapKeysEntry) != 0;
    // One game key can hold several bindings, so the old set goes first; otherwise Enter and Space
    // would keep their earlier roles beside the new ones after a swap.
    m_VirtualKey.Clear();
    m_VirtualKey.Bind(Input::GK_OK, &m_Mouse, kMouseLeft);
    m_VirtualKey.Bind(Input::GK_OK, &m_Keyboard, enterConfirms ? kKeyEnter : kKeySpace);
    m_VirtualKey.Bind(Input::GK_NO, &m_Mouse, kMouseRight);
    m_VirtualKey.Bind(Input::GK_NO, &m_Keyboard, enterConfirms ? kKeySpace : kKeyEnter);
    m_VirtualKey.Bind(Input::GK_NO, &m_Keyboard, kKeyEscape);
    m_VirtualKey.Bind(Input::GK_SKIP, &m_Keyboard, kKeyControl);
    m_VirtualKey.Bind(Input::GK_PAGEUP, &m_Keyboard, kKeyPageUp);
    m_VirtualKey.Bind(Input::GK_PAGEDOWN, &m_Keyboard, kKeyPageDown);
}
