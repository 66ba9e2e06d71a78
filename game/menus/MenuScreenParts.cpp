/*
 * Sets up the parts in two independent steps, one for the menu bar and one for the pictures, each
 * handing the application on as owner.
 */
#include "game/menus/MenuScreenParts.h"

#include "game/app/MenuBarParts.h"

namespace {

constexpr int kFlickerStage = 2;

} // namespace

CMenuScreenParts::CMenuScreenParts() {
    m_Header.m_Cols = 6;
    m_Header.m_Rows = 1;
}

void CMenuScreenParts::InitMenuBar(CApp& app, int selectedButton) {
    // Created before the bar, which gets only a plain pointer to it; this struct keeps the
    // ownership.
    m_ConfirmationWindow = std::make_unique<CConfirmationWindow>(&app);
    m_MenuBar.SetOwner(&app);
    m_MenuBar.Init();
    m_MenuBar.SetConfirmationWindow(m_ConfirmationWindow.get());
    m_MenuBar.SelectButton(selectedButton);
}

void CMenuScreenParts::InitPictures(CApp& app) {
    m_Background.SetOwner(&app);
    m_Background.Init();
    m_Background.Load();
    m_Background.SetStage(kFlickerStage);

    LoadMenuBarPicture(&m_HeaderPicture, "obj\\e001_000.bmp");
    m_Header.m_pTexture = &m_HeaderPicture;
    LoadMenuBarPicture(&m_UpperFrame, "obj\\e000_000.bmp");
    LoadMenuBarPicture(&m_LowerFrame, "obj\\e000_001.bmp");
    LoadMenuBarPicture(&m_Band, "obj\\k000_000.bmp");
}
