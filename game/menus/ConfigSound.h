// The configuration screen's sound page: the master volume and the five kinds' volumes as sliders, each row
// with a mute toggle and a looping test sound, six voice-type switches and one more on/off pair.
#pragma once

#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/FadeMotionTexture.h"
#include "game/app/ButtonManager.h"
#include "game/app/TutorialManager.h"
#include "game/menus/ConfigPage.h"
#include "game/menus/ConfigSlider.h"

class CConfigSound : public CConfigPage {
public:
    static constexpr int kMainCount = 8;
    static constexpr int kRowCount = 6;
    static constexpr int kTestSoundCount = 5;
    static constexpr int kHelpCount = 8;

    // Notes whether the application's music plays now.
    explicit CConfigSound(CApp* app);
    // The test sounds end with the page.
    ~CConfigSound() override = default;

    void Sync() override;
    void UpdateInput(bool pushed, bool held, int x, int y) override;

    // Row 1-5 loops its file at its row's level; other rows do nothing.
    void PlayTestSound(int row);
    void StopTestSound(int row);

    QuonGameSDK4th::GameBase::CButton& GetMainButton(int i) { return m_MainButtons[i]; }
    QuonGameSDK4th::GameBase::CButton& GetMuteButton(int row) { return m_MuteButtons[row]; }
    QuonGameSDK4th::GameBase::CButton& GetTestButton(int row) { return m_TestButtons[row]; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetTestSound(int i) { return m_TestSounds[i]; }
    CConfigSlider& GetSlider(int row) { return m_Sliders[row]; }
    // The level of test row 1-5 from the settings, 0..1000.
    int32_t TestLevel(int row);

private:
    void _Load() override;
    void _Release() override;
    void _UpdateShown() override;
    void _DrawWidgets(const Platform::Gpu::Matrix& screen, uint32_t color) override;

    void _DisableTestsInUse();
    void _SetMute(int row, bool muted);
    void _ApplyTestVolumes();

    CButtonManager m_MainManager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_OnOffPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_VoicePicture;
    QuonGameSDK4th::GameBase::CButton m_MainButtons[kMainCount];
    CButtonManager m_MuteManager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_MutePicture;
    QuonGameSDK4th::GameBase::CButton m_MuteButtons[kRowCount];
    CButtonManager m_TestManager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_TestPicture;
    QuonGameSDK4th::GameBase::CButton m_TestButtons[kRowCount];
    QuonGameSDK4th::Base::Sound::CSoundEx m_TestSounds[kTestSoundCount];
    CTutorialManager m_Tutorial;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_HelpPicture;
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_Help[kHelpCount];
    CConfigSlider m_Sliders[kRowCount];
    bool m_MusicWasPlaying = false;
};
