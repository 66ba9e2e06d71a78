// The display page.
#include "game/menus/ConfigDisplay.h"

#include "game/app/App.h"
#include "game/app/WindowTypes.h"
#include "game/menus/ConfigParts.h"

#include <algorithm>

using QuonGameSDK4th::GameLibrary::CConfigData;

namespace {

// 0 means windowed; 16 or 32 means full screen with that depth.
constexpr int kDepthEntry = 0;
constexpr int kKeepRunningEntry = 42;
// The size the player picked. The type in use is kept apart in kWindowTypeEntry, and the two can
// differ.
constexpr int kSelectedTypeEntry = 51;
constexpr int kAspectEntry = 52;
constexpr int kSizeClassEntry = 53;
// First of six flags, one per window type row; nonzero means that the size does not fit.
constexpr int kNotFittingGlobal = 20;
constexpr int kFullScreenModeGlobal = 30;
// Stored inverted: 0 stands for keep-running on, 1 for off.
constexpr int kRememberedRunningGlobal = 47;
// Buttons 4 to 9 are the six sizes, so button 8 is row 4 of kWindowTypes.
constexpr int kFirstSize = 4;
constexpr int kCheckBox = 20;

struct Place {
    float x, y;
};
// In button order: windowed and full screen, the two depths, the sizes in two lines of three, five
// on/off pairs, then the check box.
constexpr Place kPlaces[CConfigDisplay::kButtonCount] = {
    {557, 163}, {671, 163}, {557, 199}, {671, 199}, {557, 235}, {671, 235}, {785, 235},
    {557, 271}, {671, 271}, {785, 271}, {557, 307}, {671, 307}, {557, 343}, {671, 343},
    {557, 383}, {671, 386}, {557, 506}, {671, 506}, {557, 542}, {671, 542}, {417, 588}};

// The on/off pairs from button 10 and their settings.
constexpr int kPairEntries[5] = {1, 55, 2, 11, 10};

struct HelpRow {
    int top, bottom, textY;
};
// Top and bottom bound the pointer area of a row. The third covers both lines of sizes, so nine
// texts serve the whole page.
constexpr HelpRow kHelpRows[CConfigDisplay::kHelpCount] = {{163, 189, 94},  {199, 225, 130}, {235, 297, 166},
                                                           {307, 333, 238}, {343, 369, 274}, {383, 409, 314},
                                                           {419, 496, 350}, {506, 532, 438}, {542, 568, 474}};

constexpr ConfigSliderLayout kSliderLayout = {282, 458, 954, 458, {},  461, 921,
                                              321, 896, 422, 907, 422, 918, 422};

constexpr float kPreviewX[3] = {510, 636, 762};
constexpr float kPreviewY = 312;

// The row of a window type, or -1.
int RowOf(int32_t type) {
    const int32_t* end = kWindowTypes + kWindowTypeCount;
    const int32_t* found = std::find(kWindowTypes, end, type);
    return found == end ? -1 : static_cast<int>(found - kWindowTypes);
}

bool Fits(const CConfigData& config, int row) {
    return config.GetGlobalData(kNotFittingGlobal + row) == 0;
}

bool HasFullScreenMode(const CConfigData& config, int row) {
    return config.GetGlobalData(kFullScreenModeGlobal + row) != 0;
}

} // namespace

// Pictures are loaded before the buttons that use them. Sizes are disabled before the closing
// Sync, which leaves disabled window buttons alone.
void CConfigDisplay::_Load() {
    CApp& app = *GetOwner();
    const float s = _Scale();
    LoadConfigPicture(&m_Background, "obj\\h002_000.bmp");
    LoadConfigPicture(&m_ModePicture, "obj\\h002_001.bmp");
    LoadConfigPicture(&m_OnOffPicture, "obj\\h002_002.bmp");
    LoadConfigPicture(&m_CheckPicture, "obj\\a001_002.bmp");
    m_Manager.SetOwner(&app);
    for (int i = 0; i < kButtonCount; ++i) {
        if (i < 10) {
            MakeConfigButton(&m_Buttons[i], &m_ModePicture, 10, i, kPlaces[i].x, kPlaces[i].y, s, false,
                             false);
        } else if (i < kCheckBox) {
            // The on/off strip has two columns, so even offsets from button 10 take the "on"
            // picture and odd ones "off". Button 13 gives column 1, the "off" of the second pair.
            MakeConfigButton(&m_Buttons[i], &m_OnOffPicture, 2, (i - 10) % 2, kPlaces[i].x, kPlaces[i].y, s,
                             false, false);
        } else {
            // The check box is the one button made as a toggle, since a second push has to release
            // it.
            MakeConfigButton(&m_Buttons[i], &m_CheckPicture, 1, 0, kPlaces[i].x, kPlaces[i].y, s, true,
                             false);
        }
        m_Manager.AddButton(&m_Buttons[i]);
    }
    m_Manager.ShowNow();
    _DisableUnavailableSizes();
    LoadConfigPicture(&m_HelpPicture, "obj\\h003_000.bmp");
    m_Tutorial.SetOwner(&app);
    for (int i = 0; i < kHelpCount; ++i) {
        AddConfigHelp(m_Tutorial, &m_Help[i], &m_HelpPicture, kHelpCount, i, kHelpRows[i].textY,
                      kHelpRows[i].top, kHelpRows[i].bottom, s);
    }
    m_Slider.Load(&app, 0, kSliderLayout);
    m_Preview.Load();
    Sync();
}

// Users go before what they use: the manager lets go of the buttons, then the buttons are
// released, then their pictures. Assigning a new tutorial manager drops the old help areas; _Load
// sets its owner again.
void CConfigDisplay::_Release() {
    m_Manager.Clear();
    for (QuonGameSDK4th::GameBase::CButton& button : m_Buttons) {
        button.Release();
    }
    m_ModePicture.Release();
    m_OnOffPicture.Release();
    m_CheckPicture.Release();
    m_Tutorial = CTutorialManager();
    for (QuonGameSDK4th::GameBase::CFadeMotionTexture& help : m_Help) {
        help.ReleaseTexture();
    }
    m_HelpPicture.Release();
    m_Slider.Release();
    m_Preview.Release();
}

void CConfigDisplay::UpdateInput(bool pushed, bool held, int x, int y) {
    m_Manager.UpdateInput(pushed, x, y);
    m_Tutorial.UpdateInput(x, y);
    m_Slider.UpdateButtonInput(pushed, x, y);
    m_Slider.SetInput(x, y, pushed, held);
}

// The manager's update comes first, so _OnButtons and the preview work with this frame's button
// states.
void CConfigDisplay::_UpdateShown() {
    m_Manager.Update();
    _OnButtons();
    _UpdatePreview();
}

// Turns button changes into settings. For the radio groups and pairs only a push counts; the check
// box also acts on release, which clears its setting.
void CConfigDisplay::_OnButtons() {
    CApp& app = *GetOwner();
    for (int i = 0; i < kButtonCount; ++i) {
        const int change = ConfigButtonSounds(app, m_Buttons[i]);
        if (change > 0) {
            _Act(i);
        } else if (change < 0 && i == kCheckBox) {
            app.PlaySystemSE1();
            app.GetConfigData().SetConfigData(kAskWindowTypeEntry, 0);
        } else {
            // Without a change nothing is synced or applied, so the configuration is not applied
            // again on every frame.
            continue;
        }
        // Sync lifts the partners of the pushed button, which is what makes the groups exclusive.
        Sync();
        app.ApplyConfig();
    }
    m_Slider.Update();
}

void CConfigDisplay::_Act(int i) {
    CApp& app = *GetOwner();
    CConfigData& config = app.GetConfigData();
    const int32_t selected = config.GetConfigData(kSelectedTypeEntry);
    // An unknown selected type gives -1. The window is then left alone, but the keep-running
    // setting below is still changed.
    const int selectedRow = RowOf(selected);
    if (i == 0) {
        if (selectedRow >= 0) {
            // The size class is the column in a line of three: row 4 gives 4 % 3 = 1.
            config.SetConfigData(kSizeClassEntry, selectedRow % 3);
            app.SetRequestedWindowType(selected);
            config.SetConfigData(kDepthEntry, 0);
            _OnWindowed();
        }
        // Undoes the inversion: a remembered 0 switches keep-running back on, 1 leaves it off.
        config.SetConfigData(kKeepRunningEntry, config.GetGlobalData(kRememberedRunningGlobal) == 0 ? 1 : 0);
    } else if (i <= 3) {
        // Only a change from windowed remembers keep-running: in full screen it is off already.
        const bool fromWindowed = config.GetConfigData(kDepthEntry) == 0;
        if (selectedRow >= 0) {
            config.SetConfigData(kSizeClassEntry, selectedRow % 3);
            app.SetRequestedWindowType(selected);
            // Button 2 asks for 16; the full screen button 1 and button 3 both give 32.
            // fromWindowed had to be read before this line overwrites the depth.
            config.SetConfigData(kDepthEntry, i == 2 ? 16 : 32);
            _OnFullScreen();
        }
        if (fromWindowed) {
            config.SetGlobalData(kRememberedRunningGlobal,
                                 config.GetConfigData(kKeepRunningEntry) == 0 ? 1 : 0);
        }
        // Comes after the value was remembered, otherwise the return to windowed would always find
        // it off.
        config.SetConfigData(kKeepRunningEntry, 0);
    } else if (i < 10) {
        _DisableUnavailableSizes();
        const int row = i - kFirstSize;
        // Button 8 gives row 4, so aspect 1, size class 1 and kWindowTypes[4].
        config.SetConfigData(kAspectEntry, row / 3);
        config.SetConfigData(kSizeClassEntry, row % 3);
        config.SetConfigData(kSelectedTypeEntry, kWindowTypes[row]);
        app.SetRequestedWindowType(kWindowTypes[row]);
    } else if (i < kCheckBox) {
        // Button 13 has offset 3: 3 / 2 = 1 picks the second pair's entry, 55, and the odd offset
        // stores 0 for off.
        config.SetConfigData(kPairEntries[(i - 10) / 2], (i - 10) % 2 == 0 ? 1 : 0);
    } else {
        config.SetConfigData(kAskWindowTypeEntry, 1);
    }
}

// Rebuilds the button states from the settings, so it can be called after any change. The sizes
// show the type in use, not the selected one.
void CConfigDisplay::Sync() {
    const CConfigData& config = GetOwner()->GetConfigData();
    const int32_t depth = config.GetConfigData(kDepthEntry);
    const int32_t inUse = config.GetConfigData(kWindowTypeEntry);
    // In the order of buttons 0 to 9. In full screen two of the first four are down together: full
    // screen itself and its depth.
    const bool states[10] = {depth == 0,
                             depth != 0,
                             depth == 16,
                             depth == 32,
                             inUse == kWindowTypes[0],
                             inUse == kWindowTypes[1],
                             inUse == kWindowTypes[2],
                             inUse == kWindowTypes[3],
                             inUse == kWindowTypes[4],
                             inUse == kWindowTypes[5]};
    for (int i = 0; i < 10; ++i) {
        // A disabled button must keep that state, and setting it up or down would work against it.
        if (!m_Buttons[i].IsDisable()) {
            SetConfigButton(m_Buttons[i], states[i]);
        }
    }
    for (int pair = 0; pair < 5; ++pair) {
        const bool on = config.GetConfigData(kPairEntries[pair]) != 0;
        SetConfigButton(m_Buttons[10 + 2 * pair], on);
        SetConfigButton(m_Buttons[11 + 2 * pair], !on);
    }
    SetConfigButton(m_Buttons[kCheckBox], config.GetConfigData(kAskWindowTypeEntry) != 0);
}

// Only adds restrictions and never lifts one; _ReleaseWindowButtons is the step that starts
// afresh. In full screen a size also needs a full screen mode. In a window, it is the type in use
// that decides whether buttons 1 to 3 are offered.
void CConfigDisplay::_DisableUnavailableSizes() {
    const CConfigData& config = GetOwner()->GetConfigData();
    const int32_t depth = config.GetConfigData(kDepthEntry);
    for (int row = 0; row < kWindowTypeCount; ++row) {
        if (!Fits(config, row)) {
            m_Buttons[kFirstSize + row].Disable();
        }
        if ((depth == 16 || depth == 32) && !HasFullScreenMode(config, row)) {
            m_Buttons[kFirstSize + row].Disable();
        }
    }
    if (depth == 0) {
        const int inUse = RowOf(config.GetConfigData(kWindowTypeEntry));
        if (inUse >= 0 && !HasFullScreenMode(config, inUse)) {
            for (int i = 1; i <= 3; ++i) {
                m_Buttons[i].Disable();
            }
        }
    }
}

// Gives both mode changes the same starting point: all ten window buttons up, with the sizes that
// do not fit disabled again. The callers then add the limits of their own mode.
void CConfigDisplay::_ReleaseWindowButtons() {
    const CConfigData& config = GetOwner()->GetConfigData();
    for (int i = 0; i < 10; ++i) {
        m_Buttons[i].PushUp();
    }
    for (int row = 0; row < kWindowTypeCount; ++row) {
        if (!Fits(config, row)) {
            m_Buttons[kFirstSize + row].Disable();
        }
    }
}

// Judges by the selected type, which _Act has just requested, and not by the type in use.
void CConfigDisplay::_OnWindowed() {
    _ReleaseWindowButtons();
    const CConfigData& config = GetOwner()->GetConfigData();
    const int selected = RowOf(config.GetConfigData(kSelectedTypeEntry));
    if (selected >= 0 && !HasFullScreenMode(config, selected)) {
        for (int i = 1; i <= 3; ++i) {
            m_Buttons[i].Disable();
        }
    }
}

void CConfigDisplay::_OnFullScreen() {
    _ReleaseWindowButtons();
    const CConfigData& config = GetOwner()->GetConfigData();
    for (int row = 0; row < kWindowTypeCount; ++row) {
        if (!HasFullScreenMode(config, row)) {
            m_Buttons[kFirstSize + row].Disable();
        }
    }
}

// Pointing at a size shows its preview under that size's column: row 4 is column 1, at x 636
// before scaling. Alpha moves by 10 per update and is held within 0 and 255, so a full change
// takes 26 updates.
void CConfigDisplay::_UpdatePreview() {
    const float s = _Scale();
    bool over = false;
    for (int i = kFirstSize; i < kFirstSize + kWindowTypeCount; ++i) {
        if (m_Buttons[i].IsIntersect()) {
            const int row = i - kFirstSize;
            m_Preview.ShowPreview(row, s, kPreviewX[row % 3] * s, kPreviewY * s);
            over = true;
        }
    }
    m_Preview.m_Visible = over;
    m_Preview.m_Alpha = std::clamp(m_Preview.m_Alpha + (over ? 10 : -10), 0, 255);
}

// The preview is drawn last, so it lies over the widgets and the help text.
void CConfigDisplay::_DrawWidgets(const Platform::Gpu::Matrix& screen, uint32_t color) {
    m_Manager.DrawWithMatrix(screen, color);
    m_Manager.DrawHints(screen);
    m_Slider.Draw(color);
    m_Tutorial.DrawWithMatrix(screen);
    m_Preview.Draw();
}
