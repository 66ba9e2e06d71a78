// The configuration screen's message page: three sliders for the message settings, a help text per row.
#pragma once

#include "engine/gamebase/FadeMotionTexture.h"
#include "game/app/TutorialManager.h"
#include "game/menus/ConfigPage.h"
#include "game/menus/ConfigSlider.h"

// Shows three sliders with a help text for each. The base class decides when the page is loaded,
// drawn and released, and steps the sliders only while the page is shown and still. Row i links a
// slider with its help text, and all texts share one picture.
class CConfigMessage : public CConfigPage {
public:
    static constexpr int kRowCount = 3;

    explicit CConfigMessage(CApp* app) : CConfigPage(app) {}

    void UpdateInput(bool pushed, bool held, int x, int y) override;

    CConfigSlider& GetSlider(int i) { return m_Sliders[i]; }

private:
    void _Load() override;
    void _Release() override;
    void _UpdateShown() override;
    void _DrawWidgets(const Platform::Gpu::Matrix& screen, uint32_t color) override;

    CTutorialManager m_Tutorial;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_HelpPicture;
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_Help[kRowCount];
    CConfigSlider m_Sliders[kRowCount];
};
