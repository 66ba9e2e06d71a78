// The sound page.
#include "game/menus/ConfigSound.h"

#include "engine/base/thread/CriticalSection.h"
#include "game/app/App.h"
#include "game/menus/ConfigParts.h"

#include <cmath>

using QuonGameSDK4th::GameLibrary::CConfigData;
using QuonGameSDK4th::GameLibrary::CTalkManager;
using QuonGameSDK4th::GameLibrary::CTalkSoundManager;

namespace {

// Builds and runs the sound page: an on/off pair, six voice type toggles, and six rows with a mute
// button, a test button and a volume slider each. Row 0 is the master and rows 1 to 5 are the
// sound kinds 0 to 4. A change is written to the settings and applied at once, and Sync then sets
// the buttons from the settings. Test sounds play through the page's own sound objects, so their
// levels are worked out here and set again whenever a volume or mute changes.
constexpr int kOnOffEntry = 13;
constexpr int kMasterVolumeEntry = 20;
// Add the kind, which is the row less 1, to reach a kind's volume or on-flag: row 3 is kind 2,
// with entries 23 and 33.
constexpr int kFirstKindVolumeEntry = 21;
constexpr int kFirstKindOnEntry = 31;
constexpr int kMasterOnEntry = 36;
constexpr int kFirstVoiceTypeEntry = 100;
// Written together with the entry 50 lower, so the two ranges stay equal when a voice type is
// switched here.
constexpr int kFirstVoiceTypeCopyEntry = 150;
constexpr int kVoiceTypeCount = 6;
constexpr int kMusicChannels = 10;

// Indexed by row less 1, because the master row has no test sound.
constexpr const char* kTestFiles[CConfigSound::kTestSoundCount] = {
    "bgm\\bgm01.ogg", "se\\se_603d.ogg", "se\\se_h21.ogg", "voice\\psr1_0078.ogg", "voice\\kln9_0019.ogg"};

// The on-flag of each row: the master's, then the kinds'.
constexpr int kOnEntries[CConfigSound::kRowCount] = {36, 31, 32, 33, 34, 35};

// Top and bottom bound the pointer area that brings up the help; textY is where its picture is
// drawn. In the table below the text lies 69 units above the top of each area.
struct HelpRow {
    int top, bottom, textY;
};
// The six volume rows first, then the on/off pair and the voice types.
constexpr HelpRow kHelpRows[CConfigSound::kHelpCount] = {{148, 201, 79},  {211, 264, 142}, {274, 327, 205},
                                                         {337, 390, 268}, {400, 453, 331}, {463, 535, 394},
                                                         {545, 571, 476}, {581, 607, 512}};

constexpr float kVoiceX[kVoiceTypeCount] = {376, 490, 604, 718, 832, 946};
// These heights are tables because their first step is 63 and the others 64, unlike the mute and
// test buttons with an even 64.
constexpr float kSliderButtonY[CConfigSound::kRowCount] = {174, 237, 301, 365, 429, 493};
constexpr float kKnobY[CConfigSound::kRowCount] = {177, 240, 304, 368, 432, 496};
constexpr float kDigitY[CConfigSound::kRowCount] = {156, 219, 283, 347, 411, 475};

// Channel of kind playing in the talk manager; an absent manager plays nothing.
bool IsPlaying(CTalkManager* talk, int kind, int channel) {
    if (talk == nullptr || talk->GetSoundManager() == nullptr) {
        return false;
    }
    CTalkSoundManager& sounds = *talk->GetSoundManager();
    // Held from the lookup until IsPlay has answered, so the sound pointer is not used outside the
    // manager's lock.
    QuonGameSDK4th::Base::Thread::CCriticalLock lock(&sounds.GetSection());
    QuonGameSDK4th::Base::Sound::CSoundEx* sound = sounds.GetSound(kind, channel);
    return sound != nullptr && sound->IsPlay();
}

// Goes by the channel's record and its volume, not by whether a sound is playing at this moment.
bool HasVolume(CTalkManager* talk, int kind, int channel) {
    if (talk == nullptr || talk->GetSoundManager() == nullptr) {
        return false;
    }
    CTalkSoundManager& sounds = *talk->GetSoundManager();
    QuonGameSDK4th::Base::Thread::CCriticalLock lock(&sounds.GetSection());
    const auto* record = sounds.GetRecord(kind, channel);
    return record != nullptr && record->m_Volume != 0;
}

} // namespace

CConfigSound::CConfigSound(CApp* app) : CConfigPage(app) {
    // Noted when the page object is made and used in _DisableTestsInUse, so music that starts
    // later does not change it.
    m_MusicWasPlaying = app->GetBgm().IsPlay();
}

void CConfigSound::_Load() {
    CApp& app = *GetOwner();
    const float s = _Scale();
    LoadConfigPicture(&m_Background, "obj\\h008_000.bmp");
    LoadConfigPicture(&m_OnOffPicture, "obj\\h002_002.bmp");
    LoadConfigPicture(&m_VoicePicture, "obj\\h008_001.bmp");
    LoadConfigPicture(&m_MutePicture, "obj\\h008_002.bmp");
    LoadConfigPicture(&m_TestPicture, "obj\\h010_000.bmp");
    for (CButtonManager* manager : {&m_MainManager, &m_MuteManager, &m_TestManager}) {
        manager->SetOwner(&app);
    }
    // One button of the pair is always meant to be down: a pushed one cannot be clicked up, and
    // Sync lifts the other. The voice types below are independent toggles.
    MakeConfigButton(&m_MainButtons[0], &m_OnOffPicture, 2, 0, 557, 544, s, false, false);
    MakeConfigButton(&m_MainButtons[1], &m_OnOffPicture, 2, 1, 671, 544, s, false, false);
    for (int t = 0; t < kVoiceTypeCount; ++t) {
        MakeConfigButton(&m_MainButtons[2 + t], &m_VoicePicture, 6, t, kVoiceX[t], 580, s, true, false);
    }
    for (QuonGameSDK4th::GameBase::CButton& button : m_MainButtons) {
        m_MainManager.AddButton(&button);
    }
    for (int r = 0; r < kRowCount; ++r) {
        const float row = static_cast<float>(64 * r);
        MakeConfigButton(&m_MuteButtons[r], &m_MutePicture, 1, 0, 238, 166 + row, s, true, false);
        m_MuteManager.AddButton(&m_MuteButtons[r]);
        MakeConfigButton(&m_TestButtons[r], &m_TestPicture, 1, 0, 843, 153 + row, s, true, false);
        m_TestManager.AddButton(&m_TestButtons[r]);
    }
    for (CButtonManager* manager : {&m_MainManager, &m_MuteManager, &m_TestManager}) {
        manager->ShowNow();
    }
    // Decided once per load; nothing in this code enables a test button again afterwards.
    _DisableTestsInUse();
    LoadConfigPicture(&m_HelpPicture, "obj\\h009_000.bmp");
    m_Tutorial.SetOwner(&app);
    for (int i = 0; i < kHelpCount; ++i) {
        AddConfigHelp(m_Tutorial, &m_Help[i], &m_HelpPicture, kHelpCount, i, kHelpRows[i].textY,
                      kHelpRows[i].top, kHelpRows[i].bottom, s);
    }
    for (int r = 0; r < kRowCount; ++r) {
        // Filled in by position, so the order must match ConfigSliderLayout; the empty braces
        // stand for its six unused numbers.
        const ConfigSliderLayout layout = {
            312, kSliderButtonY[r], 984, kSliderButtonY[r], {},  kKnobY[r], 951, 351,
            896, kDigitY[r],        907, kDigitY[r],        918, kDigitY[r]};
        // Bindings 4 to 9 lead to entries 20 to 25, the master volume followed by the five kinds.
        m_Sliders[r].Load(&app, 4 + r, layout);
    }
    // Comes last, when the buttons it sets exist.
    Sync();
}

void CConfigSound::_DisableTestsInUse() {
    CApp& app = *GetOwner();
    CTalkManager* first = app.GetTalkManager();
    CTalkManager* second = app.GetPlayViewTalkManager();
    bool music = m_MusicWasPlaying;
    for (int channel = 0; channel < kMusicChannels; ++channel) {
        // The music test in row 1 is blocked if music played when the page was made or if kind 0
        // is playing on one of ten channels in either talk manager.
        music = music || IsPlaying(first, 0, channel) || IsPlaying(second, 0, channel);
    }
    if (music) {
        m_TestButtons[1].Disable();
    }
    for (int row = 2; row < kRowCount; ++row) {
        const int kind = row - 1;
        for (int channel = 0; channel < CTalkSoundManager::kChannelCount; ++channel) {
            // For the other kinds the first manager counts when it is playing, the second when its
            // record has a volume. One such channel is enough, so the search stops there.
            if (IsPlaying(first, kind, channel) || HasVolume(second, kind, channel)) {
                m_TestButtons[row].Disable();
                break;
            }
        }
    }
}

// Managers let go of the buttons before these are released, and the tutorial is replaced by an
// empty one before the help pictures it was given go.
void CConfigSound::_Release() {
    for (CButtonManager* manager : {&m_MainManager, &m_MuteManager, &m_TestManager}) {
        manager->Clear();
    }
    for (QuonGameSDK4th::GameBase::CButton& button : m_MainButtons) {
        button.Release();
    }
    for (int r = 0; r < kRowCount; ++r) {
        m_MuteButtons[r].Release();
        m_TestButtons[r].Release();
    }
    m_OnOffPicture.Release();
    m_VoicePicture.Release();
    m_MutePicture.Release();
    m_TestPicture.Release();
    m_Tutorial = CTutorialManager();
    for (QuonGameSDK4th::GameBase::CFadeMotionTexture& help : m_Help) {
        help.ReleaseTexture();
    }
    m_HelpPicture.Release();
    for (CConfigSlider& slider : m_Sliders) {
        slider.Release();
    }
}

void CConfigSound::UpdateInput(bool pushed, bool held, int x, int y) {
    m_MuteManager.UpdateInput(pushed, x, y);
    m_TestManager.UpdateInput(pushed, x, y);
    m_MainManager.UpdateInput(pushed, x, y);
    m_Tutorial.UpdateInput(x, y);
    // Each slider needs the input twice: once for its minus and plus buttons, once for the knob
    // and track.
    for (CConfigSlider& slider : m_Sliders) {
        slider.UpdateButtonInput(pushed, x, y);
        slider.SetInput(x, y, pushed, held);
    }
}

// Level from 0 to 1000 for volumes within 0 to 100: master 50 and kind 50, both on, give 0.5 * 50
// * 10 = 250. A flag of 0 on either side makes it 0. The row must be at least 1, since row 0 would
// mean kind -1.
int32_t CConfigSound::TestLevel(int row) {
    const CConfigData& config = GetOwner()->GetConfigData();
    const int kind = row - 1;
    const float master = static_cast<float>(config.GetConfigData(kMasterVolumeEntry)) / 100.0f *
                         static_cast<float>(config.GetConfigData(kMasterOnEntry));
    const float level = static_cast<float>(config.GetConfigData(kFirstKindOnEntry + kind)) * master *
                        static_cast<float>(config.GetConfigData(kFirstKindVolumeEntry + kind)) * 10.0f;
    return static_cast<int32_t>(std::trunc(level));
}

void CConfigSound::PlayTestSound(int row) {
    // Row 0, the master, is turned away here, which also keeps the array index from falling below
    // 0.
    if (row < 1 || row > kTestSoundCount) {
        return;
    }
    QuonGameSDK4th::Base::Sound::CSoundEx& sound = m_TestSounds[row - 1];
    sound.Load(kTestFiles[row - 1]);
    // Set before playing, so the sound does not start at another level.
    sound.SetVolumeLevel(TestLevel(row));
    sound.Play(true, 0.0);
}

void CConfigSound::StopTestSound(int row) {
    if (row < 1 || row > kTestSoundCount) {
        return;
    }
    m_TestSounds[row - 1].Stop();
    m_TestSounds[row - 1].Release();
}

void CConfigSound::_ApplyTestVolumes() {
    for (int row = 1; row <= kTestSoundCount; ++row) {
        m_TestSounds[row - 1].SetVolumeLevel(TestLevel(row));
    }
}

// The setting is an on-flag, the opposite of muted. Muting the master row silences the tests of
// the other rows too, because TestLevel multiplies by its flag.
void CConfigSound::_SetMute(int row, bool muted) {
    CApp& app = *GetOwner();
    app.GetConfigData().SetConfigData(kOnEntries[row], muted ? 0 : 1);
    Sync();
    _ApplyTestVolumes();
    app.ApplyConfig();
}

void CConfigSound::_UpdateShown() {
    CApp& app = *GetOwner();
    CConfigData& config = app.GetConfigData();
    // The managers come first, since the loops below react to the button changes of this frame.
    m_MuteManager.Update();
    m_TestManager.Update();
    m_MainManager.Update();
    for (int i = 0; i < kMainCount; ++i) {
        const int change = ConfigButtonSounds(app, m_MainButtons[i]);
        if (change > 0) {
            if (i < 2) {
                // The first button writes 1 and the second 0; Sync further down then lifts the one
                // that no longer applies.
                config.SetConfigData(kOnOffEntry, i == 0 ? 1 : 0);
            } else {
                // The voice types start at button 2, so button 4 writes entries 102 and 152.
                config.SetConfigData(kFirstVoiceTypeEntry + i - 2, 1);
                config.SetConfigData(kFirstVoiceTypeCopyEntry + i - 2, 1);
            }
        } else if (change < 0) {
            app.PlaySystemSE2();
            // Release of an on/off button writes no setting; Sync puts the pair back as the
            // setting says.
            if (i >= 2) {
                config.SetConfigData(kFirstVoiceTypeEntry + i - 2, 0);
                config.SetConfigData(kFirstVoiceTypeCopyEntry + i - 2, 0);
            }
        } else {
            // An unchanged button skips the sync and the applying, which would otherwise run for
            // each button in each frame.
            continue;
        }
        Sync();
        app.ApplyConfig();
    }
    for (int r = 0; r < kRowCount; ++r) {
        const int change = ConfigButtonSounds(app, m_MuteButtons[r]);
        if (change != 0) {
            if (change < 0) {
                app.PlaySystemSE2();
            }
            // A mute button that is down means muted, so a push writes 0 to the on-flag and a
            // release writes 1.
            _SetMute(r, change > 0);
        }
    }
    for (int r = 0; r < kRowCount; ++r) {
        // The test button is a toggle: a push starts the sound and the next one, lifting the
        // button, stops it.
        const int change = ConfigButtonSounds(app, m_TestButtons[r]);
        if (change > 0) {
            PlayTestSound(r);
        } else if (change < 0) {
            app.PlaySystemSE2();
            StopTestSound(r);
        }
    }
    for (CConfigSlider& slider : m_Sliders) {
        slider.Update();
        // The slider has already written its setting, but the test sounds take their level only
        // from this page.
        if (slider.IsChanged()) {
            app.ApplyConfig();
            _ApplyTestVolumes();
        }
    }
}

// Sets the buttons from the settings. The sliders need nothing here because they read their value
// live.
void CConfigSound::Sync() {
    const CConfigData& config = GetOwner()->GetConfigData();
    // The master row has no sound of its own to test.
    m_TestButtons[0].Disable();
    for (int r = 0; r < kRowCount; ++r) {
        SetConfigButton(m_MuteButtons[r], config.GetConfigData(kOnEntries[r]) == 0);
    }
    const bool on = config.GetConfigData(kOnOffEntry) != 0;
    SetConfigButton(m_MainButtons[0], on);
    SetConfigButton(m_MainButtons[1], !on);
    for (int t = 0; t < kVoiceTypeCount; ++t) {
        SetConfigButton(m_MainButtons[2 + t], config.GetConfigData(kFirstVoiceTypeEntry + t) != 0);
    }
}

void CConfigSound::_DrawWidgets(const Platform::Gpu::Matrix& screen, uint32_t color) {
    for (CButtonManager* manager : {&m_MuteManager, &m_TestManager, &m_MainManager}) {
        manager->DrawWithMatrix(screen, color);
        manager->DrawHints(screen);
    }
    for (CConfigSlider& slider : m_Sliders) {
        slider.Draw(color);
    }
    // Help goes on top of the controls and is drawn without the page's fade colour.
    m_Tutorial.DrawWithMatrix(screen);
}
