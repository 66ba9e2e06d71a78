/*
 * Runs the list of choices shown over a talk scene. The constructor takes the plate and button
 * positions from the settings, SetChoices stores the names both in the working arrays and in the
 * save record, and Show builds the images and buttons. SetChoices has to come before Show, because
 * the buttons are built from the stored count and names. While shown, the pointer goes to the
 * buttons through UpdateInput and Draw paints them. Clear hides and releases everything, and
 * RestoreData replays SetChoices and Show from a saved record.
 */
#include "engine/gamelibrary/talk/TalkSelectionManager.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamelibrary/talk/TalkImage.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace {

// The result points into the initializer's own script object, so it is not owned here and must not
// outlive the initializer.
const Base::AppFrame::CInitializerScript* ApplicationSettings() {
    const auto* initializer = Base::AppFrame::CAppInitializer::GetInstance();
    return initializer != nullptr ? &initializer->GetInitializerScript() : nullptr;
}

} // namespace

CTalkSelectionManager::CTalkSelectionManager(CConfigData& config,
                                             const Base::AppFrame::CInitializerScript* settings)
    : m_pConfig(&config), m_pSettings(settings != nullptr ? settings : ApplicationSettings()) {
    m_PlateFileName = _GetString("SelectPlateFilename");
    m_PlateX = _GetInt("SelectPlatePosX");
    m_PlateY = _GetInt("SelectPlatePosY");
    // The setting keys count from 1 while the arrays count from 0: i = 0 reads SelectButton1PosX
    // and i = 8 reads SelectButton9PosX.
    for (int i = 0; i < kPositionCount; ++i) {
        m_ChoiceX[i] = _GetInt("SelectButton" + std::to_string(i + 1) + "PosX");
    }
    for (int i = 0; i < kPositionCount; ++i) {
        m_ChoiceY[i] = _GetInt("SelectButton" + std::to_string(i + 1) + "PosY");
    }
}

CTalkSelectionManager::~CTalkSelectionManager() {
    _ReleaseChoiceImages();
}

std::string CTalkSelectionManager::_GetString(const std::string& key) const {
    return m_pSettings != nullptr ? m_pSettings->GetString(key) : std::string();
}

int CTalkSelectionManager::_GetInt(const std::string& key) const {
    return m_pSettings != nullptr ? m_pSettings->GetInt(key) : 0;
}

GameBase::CButton* CTalkSelectionManager::GetButton(int i) {
    return i >= 0 && i < kChoiceCount ? &m_Buttons[i] : nullptr;
}

// The array must hold at least as many names as the clamped count: a count of 25 reads 20 names, a
// negative one reads none.
void CTalkSelectionManager::SetChoices(int count, const std::string names[]) {
    Clear();
    // A damaged save may hold any count; there are never more than 20 names.
    m_Count = std::clamp(count, 0, kChoiceCount);
    m_Data.Clear();
    m_Data.m_Count = m_Count;
    for (int i = 0; i < m_Count; ++i) {
        m_Names[i] = names[i];
        m_Data.m_Names[i] = names[i];
    }
}

void CTalkSelectionManager::Show() {
    m_State = 2;
    // The plate image doubles as the mark that the buttons are built, so a second Show while it
    // exists keeps the buttons as they are.
    if (!m_PlateImage.IsCreated()) {
        _CreateChoiceButtons();
    }
    m_Data.m_Show = true;
}

void CTalkSelectionManager::Clear() {
    m_State = 0;
    _ReleaseChoiceImages();
    m_Data.m_Show = false;
}

void CTalkSelectionManager::RestoreData(const TalkSelectionManagerData& data) {
    if (!data.m_Show) {
        return;
    }
    SetChoices(data.m_Count, data.m_Names);
    Show();
}

// Buttons go before the pooled images they were created with. The pointers are nulled so that a
// repeated release does not hand the pool an old image.
void CTalkSelectionManager::_ReleaseChoiceImages() {
    m_PlateImage.Release();
    for (int i = 0; i < kChoiceCount; ++i) {
        m_Buttons[i].Release();
        m_TexturePool.Release(m_pImages[i]);
        m_pImages[i] = nullptr;
    }
}

void CTalkSelectionManager::_CreateChoiceButtons() {
    _ReleaseChoiceImages();
    int rows = _GetInt("SelectPlateDivideNum");
    if (rows <= 0) {
        rows = 3;
    }
    LoadTalkImage(m_PlateImage, m_PlateFileName);
    // With 12 choices only the first nine pass this limit, matching the position arrays.
    for (int i = 0; i < std::min(m_Count, kPositionCount); ++i) {
        m_pImages[i] = m_Names[i].empty() ? nullptr : m_TexturePool.Load(m_Names[i], true);
        GameBase::CButton& button = m_Buttons[i];
        if (!button.Create(m_pImages[i], 1, rows, 0, 0, 0, 1, 0, 2, 0, 2, 0, 2)) {
            continue;
        }
        button.SetPos(m_ChoiceX[i], m_ChoiceY[i]);
        button.SetAutoPushUp(false);
        button.SetEnableIntersect(true);
        button.SetEnablePushIntersect(false);
    }
}

bool CTalkSelectionManager::UpdateInput(bool click, int x, int y) {
    for (GameBase::CButton& button : m_Buttons) {
        if (button.UpdateInput(x, y, click)) {
            return true;
        }
    }
    return std::any_of(std::begin(m_Buttons), std::end(m_Buttons),
                       [](GameBase::CButton& button) { return button.IsIntersect(); });
}

void CTalkSelectionManager::Update() {
    for (GameBase::CButton& button : m_Buttons) {
        button.UpdateAutoPushUp();
    }
}

void CTalkSelectionManager::Draw() {
    if (m_State != 2) {
        return;
    }
    // The dimming rectangle is black with alpha 160 of 255, about 63 percent. It is drawn first so
    // that it darkens the scene but not the plate and buttons.
    Base::Graphics::Graphics3D::DrawFillRect(
        Base::Graphics::Graphics3D::CD3DDeviceReference::GetDevice(), 0xA0000000u, 0.0f, 0.0f,
        static_cast<float>(m_pConfig->GetScreenWidth()), static_cast<float>(m_pConfig->GetScreenHeight()));
    m_PlateImage.Draw(static_cast<float>(m_PlateX), static_cast<float>(m_PlateY), 0xFFFFFFFFu);
    for (GameBase::CButton& button : m_Buttons) {
        button.DrawColor(0xFFFFFFFFu);
    }
}

void CTalkSelectionManager::Refresh() {
    for (GameBase::CButton& button : m_Buttons) {
        button.Recreate();
    }
}

} // namespace QuonGameSDK4th::GameLibrary
