// The configuration pages' shared protocol.
#include "game/menus/ConfigPage.h"

#include "game/app/App.h"
#include "game/menus/ConfigParts.h"

// Runs the life of a page: showing it loads it, a fade in or out is counted by Update, and a
// finished fade-out releases it. The derived page supplies the contents through the underscore
// hooks. m_Loaded keeps repeated loads from building twice, and the hooks for input steps wait
// until no fade runs.
CConfigPage::CConfigPage(CApp* app) {
    SetOwner(app);
    m_Fade.Set(0, 0, 0);
}

float CConfigPage::_Scale() {
    return ConfigScale(*GetOwner());
}

void CConfigPage::Load() {
    if (m_Loaded) {
        return;
    }
    m_Loaded = true;
    _Load();
}

void CConfigPage::Release() {
    _Release();
    m_Background.Release();
    m_Loaded = false;
}

void CConfigPage::FadeIn() {
    Load();
    m_Visible = true;
    m_Fading = true;
    m_Fade.Set(0, 255, kFadeSteps);
}

void CConfigPage::FadeOut() {
    // A hidden page has nothing to fade, and starting at 255 would make it flash up.
    if (!m_Visible) {
        return;
    }
    m_Fading = true;
    m_Fade.Set(255, 0, kFadeSteps);
}

void CConfigPage::ShowNow() {
    Load();
    m_Visible = true;
    m_Fading = false;
}

void CConfigPage::HideNow() {
    m_Visible = false;
    m_Fading = false;
    Release();
}

uint32_t CConfigPage::FadeColor() {
    if (!m_Fading) {
        return 0xFFFFFFFFu;
    }
    // The fade value becomes the alpha byte over white: 128 gives 0x80FFFFFF.
    return static_cast<uint32_t>(m_Fade.GetValue()) << 24 | 0xFFFFFFu;
}

void CConfigPage::Update() {
    if (m_Fading) {
        m_Fade.Next();
        if (m_Fade.IsEnd()) {
            // The end value tells the direction: 0 ends a fade-out, anything else a fade-in.
            if (m_Fade.GetValue() == 0) {
                m_Visible = false;
                m_Fading = false;
                Release();
            } else {
                Load();
                m_Visible = true;
                m_Fading = false;
            }
        }
    }
    if (m_Visible && !m_Fading) {
        _UpdateShown();
    }
}

void CConfigPage::Draw() {
    if (!m_Background.IsCreated()) {
        return;
    }
    const float s = _Scale();
    const Platform::Gpu::Matrix screen = ScreenScaling(s);
    const uint32_t color = FadeColor();
    DrawPictureAt(m_Background, screen, 214.0f, 128.0f, color);
    _DrawWidgets(screen, color);
}
