// The configuration screen's system page: eleven radio buttons for four settings, a help text per row.
#pragma once

#include "engine/gamebase/Button.h"
#include "engine/gamebase/FadeMotionTexture.h"
#include "game/app/ButtonManager.h"
#include "game/app/TutorialManager.h"
#include "game/menus/ConfigPage.h"

// A click travels from m_Manager through _UpdateShown to _Act, which writes the setting. Sync then
// sets the buttons from the stored settings, so the configuration data decides what is shown, not
// the buttons.
class CConfigSystem : public CConfigPage {
public:
    // Buttons 0-1, 2-6, 7-8 and 9-10 form the four groups; _Act, Sync and the tables in the source
    // file depend on this order.
    static constexpr int kButtonCount = 11;
    static constexpr int kHelpCount = 4;

    explicit CConfigSystem(CApp* app) : CConfigPage(app) {}

    void Sync() override;
    // Takes no held flag.
    void UpdateInput(bool pushed, bool held, int x, int y) override;

    QuonGameSDK4th::GameBase::CButton& GetButton(int i) { return m_Buttons[i]; }

private:
    void _Load() override;
    void _Release() override;
    void _UpdateShown() override;
    void _DrawWidgets(const Platform::Gpu::Matrix& screen, uint32_t color) override;
    void _Act(int i);

    CButtonManager m_Manager;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ChoicePicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_OnOffPicture;
    QuonGameSDK4th::GameBase::CButton m_Buttons[kButtonCount];
    CTutorialManager m_Tutorial;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_HelpPicture;
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_Help[kHelpCount];
};
