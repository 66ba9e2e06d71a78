// The configuration screen.
#include "game/menus/ConfigScene.h"

#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/MenuBarParts.h"
#include "game/app/WindowTypes.h"
#include "game/menus/CgViewScene.h"
#include "game/menus/ConfigDisplay.h"
#include "game/menus/ConfigMessage.h"
#include "game/menus/ConfigParts.h"
#include "game/menus/ConfigSound.h"
#include "game/menus/ConfigSystem.h"

#include <algorithm>
#include <new>

using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameLibrary::CConfigData;

namespace {

// Builds and runs the configuration screen, routing the frame's input to the menu bar and
// confirmation window first and to the buttons and setting pages after them. Buttons are updated
// before their pushes are read, and a push then changes the page, leaves the screen or rewrites
// the settings. Init keeps a copy of the settings, which the restore button writes back. Pages,
// buttons and pictures are laid out for the current window size, so a window change releases them
// in OnBeforeChange and builds them again in OnAfterChange. In between, the page pointers and the
// confirmation window are null.
constexpr int kThisScreen = 5;
constexpr int kDepthEntry = 0;
constexpr int kKeepRunningEntry = 42;
constexpr int kSelectedTypeEntry = 51;
constexpr int kAspectEntry = 52;
constexpr int kSizeClassEntry = 53;
// Global data holding an index into kWindowTypes, not a window type itself.
constexpr int kWindowRowGlobal = 10;
constexpr int kRememberedRunningGlobal = 47;
constexpr int kPageCount = 4;
// Places of the two arrows in m_PageButtons, straight after the four tabs, whose indices equal
// their page numbers.
constexpr int kPrevious = 4;
constexpr int kNext = 5;
constexpr int kFilterPoint = 1;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Guards a stored type before it is requested, since a settings entry may hold a number that is
// not in the table.
bool IsWindowType(int32_t type) {
    return std::find(kWindowTypes, kWindowTypes + kWindowTypeCount, type) != kWindowTypes + kWindowTypeCount;
}

} // namespace

// The title strip is six cells in one row; Draw takes column kThisScreen, which is 5 and so the
// last cell.
CConfigScene::CConfigScene() {
    m_Title.m_Cols = 6;
    m_Title.m_Rows = 1;
}

// The listener is removed here because the window manager was given this object's address in Init
// and must not call it once it is gone.
CConfigScene::~CConfigScene() {
    CChangeWindowManager::GetInstance()->RemoveListener(this);
    m_ConfirmationWindow.reset();
}

// Null for a number outside 0 to 3 and for a page that does not exist at the moment, so callers
// test the result before using it.
CConfigPage* CConfigScene::GetPage(int page) {
    switch (page) {
    case kDisplayPage:
        return m_Display;
    case kMessagePage:
        return m_Message;
    case kSystemPage:
        return m_System;
    case kSoundPage:
        return m_Sound;
    default:
        return nullptr;
    }
}

void CConfigScene::Init() {
    CChangeWindowManager::GetInstance()->AddListener(this);
    _Load();
    _LoadBackground();
    CApp& app = *GetOwner();
    CConfigData& config = app.GetConfigData();
    // Copied before the keep-running entry is set below, so a restore brings back the value that
    // entry had at the opening.
    m_Backup = config;
    _ResetPages();
    // At depth 0 the entry becomes the inverse of the remembered global: 0 there gives 1 here,
    // anything else gives 0. At another depth it keeps its value.
    if (config.GetConfigData(kDepthEntry) == 0) {
        config.SetConfigData(kKeepRunningEntry, config.GetGlobalData(kRememberedRunningGlobal) == 0 ? 1 : 0);
    }
    // Must follow _ResetPages, which sets the current page that the tabs show.
    _UpdateTabs();
}

void CConfigScene::_LoadBackground() {
    CApp& app = *GetOwner();
    // Owner and Init are needed just once per background object; the loading and the stage below
    // are done on each call.
    const bool made = m_Background == nullptr;
    if (made) {
        m_Background = std::make_unique<CBGTask>();
        m_Background->SetOwner(&app);
        m_Background->Init();
    }
    m_Background->Load();
    m_Background->SetStage(CBGTask::kFlicker);
}

// Runs at the opening and again after each window change. The scale is read once and built into
// the button positions, so a new window size needs the buttons made anew.
void CConfigScene::_Load() {
    CApp& app = *GetOwner();
    const float s = ConfigScale(app);
    // Made before the menu bar is set up, because the bar receives a plain pointer to it.
    m_ConfirmationWindow = std::make_unique<CConfirmationWindow>(&app);
    m_MenuBar.SetOwner(&app);
    m_MenuBar.Init();
    m_MenuBar.SetConfirmationWindow(m_ConfirmationWindow.get());
    m_MenuBar.SelectButton(kThisScreen);
    LoadConfigPicture(&m_TitlePicture, "obj\\e001_000.bmp");
    // The strip refers to the picture by pointer; OnBeforeChange clears that pointer when the
    // picture is released.
    m_Title.m_pTexture = &m_TitlePicture;
    LoadConfigPicture(&m_UpperFrame, "obj\\e000_000.bmp");
    LoadConfigPicture(&m_LowerFrame, "obj\\e000_001.bmp");
    LoadConfigPicture(&m_Band, "obj\\k000_000.bmp");

    // An allocation that fails leaves a null pointer instead of throwing, which is one reason why
    // page access goes through null tests.
    m_Display = new (std::nothrow) CConfigDisplay(&app);
    m_Message = new (std::nothrow) CConfigMessage(&app);
    m_System = new (std::nothrow) CConfigSystem(&app);
    m_Sound = new (std::nothrow) CConfigSound(&app);
    m_Pages.AddTask(m_Display, 1, true);
    m_Pages.AddTask(m_Message, 2, true);
    m_Pages.AddTask(m_System, 3, true);
    m_Pages.AddTask(m_Sound, 4, true);
    m_Pages.Init();

    LoadConfigPicture(&m_TabBar, "obj\\h001_000.bmp");
    LoadConfigPicture(&m_TabPicture, "obj\\h001_001.bmp");
    LoadConfigPicture(&m_ArrowPicture, "obj\\e003_000.bmp");
    // Tabs stand 133 units apart, at 392, 525, 658 and 791. They are neither toggles nor
    // self-releasing, so the tab of the current page stays down until _UpdateTabs lifts it.
    for (int i = 0; i < kPageCount; ++i) {
        MakeConfigButton(&m_PageButtons[i], &m_TabPicture, 4, i, static_cast<float>(392 + 133 * i), 73, s,
                         false, false);
    }
    // The arrows come up by themselves, as they stand for a step and not for a state.
    MakeConfigButton(&m_PageButtons[kPrevious], &m_ArrowPicture, 2, 0, 22, 331, s, false, true);
    MakeConfigButton(&m_PageButtons[kNext], &m_ArrowPicture, 2, 1, 1218, 331, s, false, true);
    m_PageManager.SetOwner(&app);
    for (CButton& button : m_PageButtons) {
        m_PageManager.AddButton(&button);
    }
    m_PageManager.ShowNow();

    LoadConfigPicture(&m_CommandPicture, "obj\\h000_000.bmp");
    LoadConfigPicture(&m_LabelPicture, "obj\\h000_001.bmp");
    m_CommandManager.SetOwner(&app);
    // Buttons stand at heights 100, 158 and 216, and their labels 74 units higher. The index is
    // also the picture column and the command number in _OnCommandButton.
    for (int i = 0; i < kCommandCount; ++i) {
        MakeConfigButton(&m_CommandButtons[i], &m_CommandPicture, 3, i, 1122,
                         static_cast<float>(100 + 58 * i), s, false, true);
        SetUpMenuBarHint(&m_Labels[i], &m_LabelPicture, kCommandCount, i, 1058, 26 + 58 * i);
        m_CommandManager.AddButton(&m_CommandButtons[i], &m_Labels[i]);
    }
    m_CommandManager.ShowNow();
}

// Fades the other pages out and the wanted one in. The number is stored even if that page is null,
// so the arrows can still step past it.
void CConfigScene::_ChangePage(int page) {
    for (int i = 0; i < kPageCount; ++i) {
        if (i != page && GetPage(i) != nullptr) {
            GetPage(i)->FadeOut();
        }
    }
    if (GetPage(page) != nullptr) {
        GetPage(page)->FadeIn();
    }
    m_CurrentPage = page;
}

// Shows the display page without a fade and hides the rest. A window change therefore ends on the
// display page too, whichever was open before.
void CConfigScene::_ResetPages() {
    if (m_Display != nullptr) {
        m_Display->ShowNow();
    }
    for (int i = 1; i < kPageCount; ++i) {
        if (GetPage(i) != nullptr) {
            GetPage(i)->HideNow();
        }
    }
    m_CurrentPage = kDisplayPage;
}

void CConfigScene::_OnPageButton(int i) {
    if (i < kPageCount) {
        _ChangePage(i);
    } else if (i == kPrevious) {
        // Adding the page count before subtracting keeps the remainder from going negative: from
        // page 0 this is 3 % 4 = 3. Forward from page 3 it is 4 % 4 = 0.
        _ChangePage((m_CurrentPage + kPageCount - 1) % kPageCount);
    } else {
        _ChangePage((m_CurrentPage + 1) % kPageCount);
    }
    // A pushed tab does not lift the previous one, and an arrow moves no tab, so both need the
    // tabs set from the current page.
    _UpdateTabs();
}

void CConfigScene::_UpdateTabs() {
    for (int i = 0; i < kPageCount; ++i) {
        SetConfigButton(m_PageButtons[i], i == m_CurrentPage);
    }
}

void CConfigScene::Update() {
    CApp& app = *GetOwner();
    UpdateWith(ReadMenuBarInput(app), app.GetVirtualKey().IsDown(QuonGameSDK4th::Base::Input::GK_OK));
}

void CConfigScene::UpdateWith(const MenuBarInput& input, bool held) {
    CApp& app = *GetOwner();
    // During a transition the whole screen stands still, animations included.
    if (app.IsTransition()) {
        return;
    }
    // The bar and the window take the input first. If the window is not closed after these calls,
    // the buttons and pages are already shut out in this same frame.
    m_MenuBar.UpdateWith(input);
    m_ConfirmationWindow->UpdateInput(input.ok, input.x, input.y);
    m_ConfirmationWindow->Update();
    // The transition is tested again to catch one begun by the calls above.
    if (m_ConfirmationWindow->GetState() == CConfirmationWindow::kClosed && !app.IsTransition()) {
        // The cancel key leaves at once and skips the rest of the frame, so no button or page acts
        // after the scene has been told to return.
        if (input.no) {
            app.PlaySystemSE2();
            app.ReturnScene();
            ConvertTitleReturnMarker(app);
            return;
        }
        m_CommandManager.UpdateInput(input.ok, input.x, input.y);
        m_PageManager.UpdateInput(input.ok, input.x, input.y);
        // Pages get the input whether or not they are the current one; m_CurrentPage does not
        // filter it here.
        for (int i = 0; i < kPageCount; ++i) {
            if (GetPage(i) != nullptr) {
                GetPage(i)->UpdateInput(input.ok, held, input.x, input.y);
            }
        }
    } else {
        // A pointer far off the window and no pushed or held key keep the controls beneath from
        // reacting, and a slider drag ends because the key no longer counts as held.
        m_CommandManager.UpdateInput(false, -9999, -9999);
        m_PageManager.UpdateInput(false, -9999, -9999);
        for (int i = 0; i < kPageCount; ++i) {
            if (GetPage(i) != nullptr) {
                GetPage(i)->UpdateInput(false, false, -9999, -9999);
            }
        }
    }
    // Updates still run while the confirmation window is open. The managers must come before the
    // loops below, which read the button states they produce.
    m_Background->Update();
    m_CommandManager.Update();
    m_PageManager.Update();
    m_Pages.Update();
    for (int i = 0; i < kCommandCount; ++i) {
        if (MenuBarButtonSounds(app, m_CommandButtons[i])) {
            _OnCommandButton(i);
        }
    }
    for (int i = 0; i < kPageButtonCount; ++i) {
        if (MenuBarButtonSounds(app, m_PageButtons[i])) {
            _OnPageButton(i);
        }
    }
}

void CConfigScene::_OnCommandButton(int i) {
    CApp& app = *GetOwner();
    if (i == 0) {
        app.ReturnScene();
        ConvertTitleReturnMarker(app);
    } else if (i == 1) {
        _Restore();
    } else {
        _Defaults();
    }
}

// A window type selected at the opening that is no longer in use is requested again with its depth; a type
// or depth that is none requests nothing.
void CConfigScene::_Restore() {
    CApp& app = *GetOwner();
    CConfigData& config = app.GetConfigData();
    const int32_t type = m_Backup.GetConfigData(kSelectedTypeEntry);
    const int32_t depth = m_Backup.GetConfigData(kDepthEntry);
    // Worked out before the assignment below overwrites the current window type that it compares.
    // A backup depth of 24, for example, makes it false, and the settings are then just copied
    // back.
    const bool pending = config.GetConfigData(kWindowTypeEntry) != type && IsWindowType(type) &&
                         (depth == 0 || depth == 16 || depth == 32);
    config = m_Backup;
    if (pending) {
        // The copy has just put the old window type entry back; it is replaced by -1 while the
        // wanted type travels in the request.
        config.SetConfigData(kWindowTypeEntry, -1);
        app.SetRequestedWindowType(type);
        config.SetConfigData(kDepthEntry, depth);
    }
    _ApplyAndSync();
}

// The window-size row chosen at the first start gives the window type again, windowed.
void CConfigScene::_Defaults() {
    CApp& app = *GetOwner();
    CConfigData& config = app.GetConfigData();
    config.SetDefaultConfig();
    const int32_t row = config.GetGlobalData(kWindowRowGlobal);
    // A row outside the table leaves the plain defaults and requests no window.
    if (row >= 0 && row < kWindowTypeCount) {
        config.SetConfigData(kSelectedTypeEntry, kWindowTypes[row]);
        // The table is read in groups of three: row 2 gives aspect 0 and size class 2, row 3 gives
        // aspect 1 and size class 0.
        config.SetConfigData(kAspectEntry, row / 3);
        config.SetConfigData(kSizeClassEntry, row % 3);
        app.SetRequestedWindowType(kWindowTypes[row]);
        config.SetConfigData(kDepthEntry, 0);
    }
    _ApplyAndSync();
}

// Applies the settings, then sets the controls of the visible pages to match, because the values
// changed without their buttons being pushed.
void CConfigScene::_ApplyAndSync() {
    GetOwner()->ApplyConfig();
    // The casts give the braced list a single element type; three different pointer types would
    // not compile here.
    for (CConfigPage* page : {static_cast<CConfigPage*>(m_Display), static_cast<CConfigPage*>(m_System),
                              static_cast<CConfigPage*>(m_Sound)}) {
        if (page != nullptr && page->IsVisible()) {
            page->Sync();
        }
    }
}

// Controls are matched to the settings after the pages have been refreshed.
void CConfigScene::Refresh() {
    m_Pages.Refresh();
    if (m_ConfirmationWindow != nullptr) {
        m_ConfirmationWindow->Refresh();
    }
    for (CConfigPage* page : {static_cast<CConfigPage*>(m_Display), static_cast<CConfigPage*>(m_System),
                              static_cast<CConfigPage*>(m_Sound)}) {
        if (page != nullptr && page->IsVisible()) {
            page->Sync();
        }
    }
}

// The window is tested for null because it does not exist between OnBeforeChange and
// OnAfterChange.
void CConfigScene::OnSuspend() {
    m_Pages.OnSuspend();
    if (m_ConfirmationWindow != nullptr) {
        m_ConfirmationWindow->OnSuspend();
    }
}

void CConfigScene::OnResume() {
    m_Pages.OnResume();
    if (m_ConfirmationWindow != nullptr) {
        m_ConfirmationWindow->OnResume();
    }
}

// Takes down what _Load and _LoadBackground built, users before the things they use: managers are
// cleared before their buttons, and buttons released before their pictures. The settings copy and
// the listener registration stay.
void CConfigScene::OnBeforeChange() {
    m_ConfirmationWindow.reset();
    m_MenuBar.SetConfirmationWindow(nullptr);
    m_PageManager.Clear();
    m_CommandManager.Clear();
    for (CButton& button : m_PageButtons) {
        button.Release();
    }
    for (int i = 0; i < kCommandCount; ++i) {
        m_CommandButtons[i].Release();
        m_Labels[i].ReleaseTexture();
    }
    for (QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* picture :
         {&m_TabPicture, &m_ArrowPicture, &m_CommandPicture, &m_LabelPicture, &m_TabBar, &m_TitlePicture,
          &m_Band, &m_UpperFrame, &m_LowerFrame}) {
        picture->Release();
    }
    m_Title.m_pTexture = nullptr;
    m_Background.reset();
    m_MenuBar.Release();
    // The pointers are cleared together with the task list, so GetPage answers null until _Load
    // makes new pages.
    m_Pages.RemoveAllTask();
    m_Display = nullptr;
    m_Message = nullptr;
    m_System = nullptr;
    m_Sound = nullptr;
}

// Takes no new settings copy, so a restore after a window change still goes back to the state at
// the opening.
void CConfigScene::OnAfterChange() {
    _Load();
    _LoadBackground();
    _ResetPages();
    _UpdateTabs();
}

// Draws back to front: the tab bar lies under the tabs, the band under the menu bar, and the
// confirmation window over everything else. Linear filtering smooths the scaled pictures.
void CConfigScene::Draw() {
    const Platform::Gpu::Matrix screen = ScreenScaling(ConfigScale(*GetOwner()));
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    if (m_Background != nullptr) {
        m_Background->Draw();
    }
    DrawPictureAt(m_UpperFrame, screen, 0.0f, 0.0f, kWhite);
    DrawPictureAt(m_LowerFrame, screen, 0.0f, 628.0f, kWhite);
    m_Title.DrawMatrix(&screen, 0.0f, 0.0f, kWhite, kThisScreen, 0);
    m_CommandManager.DrawWithMatrix(screen, kWhite);
    m_CommandManager.DrawHints(screen);
    DrawPictureAt(m_TabBar, screen, 385.0f, 66.0f, kWhite);
    m_PageManager.DrawWithMatrix(screen, kWhite);
    m_PageManager.DrawHints(screen);
    m_Pages.Draw();
    DrawPictureAt(m_Band, screen, 0.0f, 720.0f, kWhite);
    m_MenuBar.Draw();
    if (m_ConfirmationWindow != nullptr) {
        m_ConfirmationWindow->Draw();
    }
    // Sets point filtering for whatever is drawn next, without regard to what was set before this
    // call.
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kFilterPoint, kFilterPoint);
}
