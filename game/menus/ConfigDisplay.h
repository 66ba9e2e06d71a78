// The configuration screen's display page: window or full screen with its depth, the six window sizes with
// their preview, five on/off settings, a slider and the check box that asks for the window type at the next
// start. Choices the desktop or the display cannot give are disabled.
#pragma once

#include "engine/gamebase/Button.h"
#include "engine/gamebase/FadeMotionTexture.h"
#include "game/app/ButtonManager.h"
#include "game/app/TutorialManager.h"
#include "game/menus/ConfigPage.h"
#include "game/menus/ConfigSlider.h"
#include "game/menus/WindowSizeSelector.h"

class CConfigDisplay : public CConfigPage {
public:
    static constexpr int kButtonCount = 21;
    static constexpr int kHelpCount = 9;

    explicit CConfigDisplay(CApp* app) : CConfigPage(app) {}

    void Sync() override;
    void UpdateInput(bool pushed, bool held, int x, int y) override;

    QuonGameSDK4th::GameBase::CButton& GetButton(int i) { return m_Buttons[i]; }
    CConfigSlider& GetSlider() { return m_Slider; }
    ConfigScreen::CWindowSizeSelector& GetPreview() { return m_Preview; }

private:
    void _Load() override;
    void _Release() override;
    void _UpdateShown() override;
    void _DrawWidgets(const Platform::Gpu::Matrix& screen, uint32_t color) override;

    void _OnButtons();
    void _Act(int i);
    void _DisableUnavailableSizes();
    void _OnWindowed();
    void _OnFullScreen();
    void _ReleaseWindowButtons();
    void _UpdatePreview();

    CButtonManager m_Manager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ModePicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_OnOffPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_CheckPicture;
    QuonGameSDK4th::GameBase::CButton m_Buttons[kButtonCount];
    CTutorialManager m_Tutorial;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_HelpPicture;
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_Help[kHelpCount];
    CConfigSlider m_Slider;
    ConfigScreen::CWindowSizeSelector m_Preview;
};
