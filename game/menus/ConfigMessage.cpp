// The message page.
#include "game/menus/ConfigMessage.h"

#include "game/app/App.h"
#include "game/menus/ConfigParts.h"

namespace {

constexpr ConfigSliderLayout kLayouts[CConfigMessage::kRowCount] = {
    {282, 202, 954, 202, {}, 205, 921, 321, 896, 166, 907, 166, 918, 166},
    {282, 297, 954, 297, {}, 300, 921, 321, 896, 261, 907, 261, 918, 261},
    {282, 392, 954, 392, {}, 395, 921, 321, 890, 356, 907, 356, 918, 356}};

struct HelpRow {
    int top, bottom, textY;
};
// Each area takes in a whole slider row, so the help text appears for the slider as well as for
// its buttons.
constexpr HelpRow kHelpRows[CConfigMessage::kRowCount] = {{163, 248, 94}, {258, 343, 189}, {353, 438, 284}};

} // namespace

// Sets up each row's help area and slider together. The help picture is loaded first because all
// three texts are cut from it, one column per row.
void CConfigMessage::_Load() {
    CApp& app = *GetOwner();
    const float s = _Scale();
    LoadConfigPicture(&m_Background, "obj\\h004_000.bmp");
    LoadConfigPicture(&m_HelpPicture, "obj\\h005_000.bmp");
    m_Tutorial.SetOwner(&app);
    for (int i = 0; i < kRowCount; ++i) {
        AddConfigHelp(m_Tutorial, &m_Help[i], &m_HelpPicture, kRowCount, i, kHelpRows[i].textY,
                      kHelpRows[i].top, kHelpRows[i].bottom, s);
        // The sliders here are numbers 1 to 3; number 0 is the one on the display page.
        m_Sliders[i].Load(&app, i + 1, kLayouts[i]);
    }
}

// The tutorial manager is replaced before the help textures it was given are released, and their
// shared picture goes last. The base class releases the background.
void CConfigMessage::_Release() {
    m_Tutorial = CTutorialManager();
    for (QuonGameSDK4th::GameBase::CFadeMotionTexture& help : m_Help) {
        help.ReleaseTexture();
    }
    m_HelpPicture.Release();
    for (CConfigSlider& slider : m_Sliders) {
        slider.Release();
    }
}

// Every slider sees the input, and each gets it twice: for its buttons and for dragging with the
// held state.
void CConfigMessage::UpdateInput(bool pushed, bool held, int x, int y) {
    m_Tutorial.UpdateInput(x, y);
    for (CConfigSlider& slider : m_Sliders) {
        slider.UpdateButtonInput(pushed, x, y);
        slider.SetInput(x, y, pushed, held);
    }
}

void CConfigMessage::_UpdateShown() {
    for (CConfigSlider& slider : m_Sliders) {
        slider.Update();
    }
}

void CConfigMessage::_DrawWidgets(const Platform::Gpu::Matrix& screen, uint32_t color) {
    for (CConfigSlider& slider : m_Sliders) {
        slider.Draw(color);
    }
    m_Tutorial.DrawWithMatrix(screen);
}
