// The system page.
#include "game/menus/ConfigSystem.h"

#include "game/app/App.h"
#include "game/menus/ConfigParts.h"

using QuonGameSDK4th::GameLibrary::CConfigData;

namespace {

// These number entries of the configuration data, except kRememberedRunningGlobal, which numbers
// an entry of the separate global data. An entry has to go through the matching getter and setter.
constexpr int kDepthEntry = 0;
constexpr int kOnOffEntry = 7;
constexpr int kCancelKeyEntry = 8;
constexpr int kKeyBindingEntry = 15;
constexpr int kKeepRunningEntry = 42;
constexpr int kRememberedRunningGlobal = 47;

struct Place {
    float x, y;
};
constexpr Place kPlaces[CConfigSystem::kButtonCount] = {{557, 163}, {671, 163}, {557, 199}, {671, 199},
                                                        {785, 199}, {557, 235}, {671, 235}, {557, 271},
                                                        {671, 271}, {557, 307}, {671, 307}};

// The setting each of buttons 2-6 chooses for the cancel key.
constexpr int32_t kCancelKeyValues[5] = {0, 2, 1, 3, 4};

struct HelpRow {
    int top, bottom, textY;
};
// The second row reaches from 199 to 261 because buttons 2-6 stand on two lines, at y 199 and 235,
// and share one help text.
constexpr HelpRow kHelpRows[CConfigSystem::kHelpCount] = {
    {163, 189, 94}, {199, 261, 130}, {271, 297, 202}, {307, 333, 238}};

} // namespace

void CConfigSystem::_Load() {
    CApp& app = *GetOwner();
    const float s = _Scale();
    LoadConfigPicture(&m_Background, "obj\\h006_000.bmp");
    LoadConfigPicture(&m_ChoicePicture, "obj\\h006_001.bmp");
    LoadConfigPicture(&m_OnOffPicture, "obj\\h002_002.bmp");
    m_Manager.SetOwner(&app);
    for (int i = 0; i < kButtonCount; ++i) {
        // The first nine buttons take their cell by index from a nine-cell picture. The last two
        // use the two-cell on/off picture, so button 10 shows cell 10 - 9 = 1.
        if (i < 9) {
            MakeConfigButton(&m_Buttons[i], &m_ChoicePicture, 9, i, kPlaces[i].x, kPlaces[i].y, s, false,
                             false);
        } else {
            MakeConfigButton(&m_Buttons[i], &m_OnOffPicture, 2, i - 9, kPlaces[i].x, kPlaces[i].y, s, false,
                             false);
        }
        m_Manager.AddButton(&m_Buttons[i]);
    }
    m_Manager.ShowNow();
    LoadConfigPicture(&m_HelpPicture, "obj\\h007_000.bmp");
    m_Tutorial.SetOwner(&app);
    for (int i = 0; i < kHelpCount; ++i) {
        AddConfigHelp(m_Tutorial, &m_Help[i], &m_HelpPicture, kHelpCount, i, kHelpRows[i].textY,
                      kHelpRows[i].top, kHelpRows[i].bottom, s);
    }
    // With this setting non-zero the last pair cannot be chosen. It has to be disabled before
    // Sync, which looks for the disabled state and then leaves the pair alone.
    if (app.GetConfigData().GetConfigData(kDepthEntry) != 0) {
        m_Buttons[9].Disable();
        m_Buttons[10].Disable();
    }
    Sync();
}

// The manager and the tutorial were given pointers to the buttons and help textures, so both are
// emptied before those objects release their pictures.
void CConfigSystem::_Release() {
    m_Manager.Clear();
    for (QuonGameSDK4th::GameBase::CButton& button : m_Buttons) {
        button.Release();
    }
    m_ChoicePicture.Release();
    m_OnOffPicture.Release();
    m_Tutorial = CTutorialManager();
    for (QuonGameSDK4th::GameBase::CFadeMotionTexture& help : m_Help) {
        help.ReleaseTexture();
    }
    m_HelpPicture.Release();
}

void CConfigSystem::UpdateInput(bool pushed, bool, int x, int y) {
    m_Manager.UpdateInput(pushed, x, y);
    m_Tutorial.UpdateInput(x, y);
}

void CConfigSystem::_UpdateShown() {
    CApp& app = *GetOwner();
    m_Manager.Update();
    for (int i = 0; i < kButtonCount; ++i) {
        // A positive result counts as a choice. The setting is stored first, then Sync redraws the
        // groups from the stored values, and ApplyConfig puts the new configuration into effect.
        if (ConfigButtonSounds(app, m_Buttons[i]) > 0) {
            _Act(i);
            Sync();
            app.ApplyConfig();
        }
    }
}

// Maps a button index to its setting and value. Button 3, for example, is the second of the cancel
// key group and stores kCancelKeyValues[1], which is 2.
void CConfigSystem::_Act(int i) {
    CConfigData& config = GetOwner()->GetConfigData();
    if (i < 2) {
        config.SetConfigData(kOnOffEntry, i == 0 ? 1 : 0);
    } else if (i < 7) {
        config.SetConfigData(kCancelKeyEntry, kCancelKeyValues[i - 2]);
    } else if (i < 9) {
        config.SetConfigData(kKeyBindingEntry, i - 7);
    } else {
        // The two values are opposites: button 9 stores 0 here and 1 in the global entry, button
        // 10 stores 1 and 0. Both entries have to change together.
        config.SetConfigData(kKeepRunningEntry, i == 9 ? 0 : 1);
        config.SetGlobalData(kRememberedRunningGlobal, i == 9 ? 1 : 0);
    }
}

void CConfigSystem::Sync() {
    const CConfigData& config = GetOwner()->GetConfigData();
    const bool on = config.GetConfigData(kOnOffEntry) != 0;
    SetConfigButton(m_Buttons[0], on);
    SetConfigButton(m_Buttons[1], !on);
    // All five are released before the match is pushed, so exactly one stays down, or none if the
    // stored value is not in the table.
    for (int i = 2; i < 7; ++i) {
        m_Buttons[i].PushUp();
    }
    const int32_t cancelKey = config.GetConfigData(kCancelKeyEntry);
    for (int i = 0; i < 5; ++i) {
        if (kCancelKeyValues[i] == cancelKey) {
            m_Buttons[2 + i].PushDown();
        }
    }
    const bool enterConfirms = config.GetConfigData(kKeyBindingEntry) != 0;
    SetConfigButton(m_Buttons[7], !enterConfirms);
    SetConfigButton(m_Buttons[8], enterConfirms);
    // Pushing or releasing would enable the pair again.
    if (m_Buttons[9].IsDisable() || m_Buttons[10].IsDisable()) {
        return;
    }
    const bool keepRunning = config.GetConfigData(kKeepRunningEntry) != 0;
    SetConfigButton(m_Buttons[9], !keepRunning);
    SetConfigButton(m_Buttons[10], keepRunning);
}

void CConfigSystem::_DrawWidgets(const Platform::Gpu::Matrix& screen, uint32_t color) {
    m_Manager.DrawWithMatrix(screen, color);
    m_Manager.DrawHints(screen);
    m_Tutorial.DrawWithMatrix(screen);
}
