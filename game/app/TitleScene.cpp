// The title's load, steps, menus and draw.
#include "game/app/TitleScene.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/Shell.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/SceneFactory.h"
#include "game/app/ScreenDraw.h"
#include "game/app/SoundLevels.h"

#include <string>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameLibrary::CConfigData;

namespace {

// Runs the title as a step machine that waits for the background, pauses, fades the menus in and
// then moves between a main menu and two sub-menus. Each update serves the confirmation window
// first, then gives the input to the manager of the current menu, and last lets the step's method
// act on a pressed button. A menu change is requested in one frame and completed in a later one,
// once the sub-menus have stopped sliding. A config entry carries a marker between this scene and
// the screens it calls. A window change releases the pictures and runs the same load again.
constexpr const char* kMusic = "bgm\\bgm01.ogg";
constexpr int kLoadEntry = 14;
constexpr int kReturnEntry = 40;
constexpr int kStoryShownGlobal = 2;
constexpr int kPackGlobal = 6;
constexpr int32_t kSecondPack = 2;
constexpr int kFadeTransition = 1;
constexpr int kExitQuestion = 4;
constexpr int kLoadScene = 7;
constexpr int kConfigScene = 13;
// Indexed by the place within the gallery menu, so sub-menu buttons 2, 3 and 4 call scenes 9, 11
// and 12.
constexpr int kGalleryScenes[3] = {9, 11, 12};
constexpr int kStartButton = 0;
constexpr int kLoadButton = 1;
constexpr int kGalleryButton = 2;
constexpr int kConfigButton = 3;
constexpr int kExitButton = 4;
constexpr int kDownloadButton = 5;
// The start menu holds sub-menu buttons 0 and 1, the gallery menu 2 to 4.
constexpr int kStartMenuCount = 2;
constexpr int kGalleryMenuCount = 3;
constexpr int kFilterPoint = 1;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

int Scaled(float authored, float s) {
    // The cast drops the fraction: at a width of 1024 the scale is 0.8, and 636 becomes 508.8 and
    // then 508.
    return static_cast<int>(authored * s);
}

// At the authored place scaled, hit over its cell at the screen's scale.
void Place(CButton& button, float x, float y, float s) {
    PlaceMenuBarButton(&button, Scaled(x, s), Scaled(y, s), s);
}

} // namespace

CTitleScene::CTitleScene() = default;

CTitleScene::~CTitleScene() {
    m_ConfirmationWindow.reset();
    // The manager holds a plain pointer to this scene, so a scene that stayed registered would be
    // called after its destruction.
    CChangeWindowManager::GetInstance()->RemoveListener(this);
}

void CTitleScene::Init() {
    CChangeWindowManager::GetInstance()->AddListener(this);
    _Load();
    m_Background.SetOwner(GetOwner());
    m_Background.Init();
    m_Background.Load();
    m_Step = kWaitBackground;
}

// Init and OnAfterChange both run this, so the scale is taken afresh from the current width: 1280
// gives 1.0 and 1920 gives 1.5. On a second run the managers must have been cleared, as every
// button is added again.
void CTitleScene::_Load() {
    CApp& app = *GetOwner();
    CConfigData& config = app.GetConfigData();
    const float s = static_cast<float>(config.GetScreenWidth()) / 1280.0f;
    m_ConfirmationWindow = std::make_unique<CConfirmationWindow>(&app);

    app.GetBgm().Load(kMusic);
    // The level is set before Play, so the music starts at the configured volume.
    app.GetBgm().SetVolumeLevel(BgmLevel(config));
    app.GetBgm().Play(true, 0.0);
    config.SetSoundHeard(kMusic);

    LoadMenuBarPicture(&m_Band, "obj\\k000_000.bmp");
    LoadMenuBarPicture(&m_Logo, "obj\\d000_002.bmp");
    LoadMenuBarPicture(&m_Frame, "obj\\d000_001.bmp");
    LoadMenuBarPicture(&m_MainCells, "obj\\d001_000.bmp");
    LoadMenuBarPicture(&m_DownloadCells, "obj\\d001_001.bmp");
    LoadMenuBarPicture(&m_MainHintStrips, "obj\\d002_000.bmp");
    LoadMenuBarPicture(&m_SubCells, "obj\\d001_002.bmp");
    LoadMenuBarPicture(&m_SubHintStrips, "obj\\d002_001.bmp");
    _LoadMainMenu(s);
    _LoadSubMenus(s);

    for (CButtonManager* manager : {&m_MainManager, &m_StartManager, &m_GalleryManager}) {
        manager->SetOwner(&app);
    }
    // The sub-menus slide out of main buttons 0 and 2.
    m_StartManager.SetSlideOrigin(Scaled(256.0f, s), Scaled(636.0f, s));
    // The origin repeats the place _LoadMainMenu gives button 2, 256 + 146 * 2 = 548; a change to
    // the row there must be made here too.
    m_GalleryManager.SetSlideOrigin(Scaled(548.0f, s), Scaled(636.0f, s));
    m_MainManager.ShowNow();
    config.SetConfigData(kLoadEntry, 0);
}

void CTitleScene::_LoadMainMenu(float s) {
    CApp& app = *GetOwner();
    for (int i = 0; i < kMainCount; ++i) {
        CButton& button = m_MainButtons[i];
        // Buttons 0 to 4 are cells of one shared sheet, chosen by index, while the download button
        // has a sheet of its own.
        if (i < kDownloadButton) {
            CreateMenuBarButton(&button, &m_MainCells, 5, i);
            Place(button, static_cast<float>(256 + 146 * i), 636.0f, s);
        } else {
            CreateMenuBarButton(&button, &m_DownloadCells, 1, 0);
            Place(button, 1026.0f, 636.0f, s);
        }
        // Hints advance by 147 and buttons by 146, so the two rows are not a fixed distance apart:
        // button 4 stands at 840 and its hint at 798.
        const float hintX = i < kDownloadButton ? static_cast<float>(210 + 147 * i) : 1010.0f;
        SetUpMenuBarHint(&m_MainHints[i], &m_MainHintStrips, kMainCount, i, Scaled(hintX, s),
                         Scaled(556.0f, s));
    }
    // A click on this button leaves the title where it is, with no return marker or answer to
    // release it, so it comes up by itself.
    m_MainButtons[kDownloadButton].SetAutoPushUp(true);

    // This tests one bit, so a value of 3 has the extra button and a value of 1 has not.
    m_HasExtra = (app.GetConfigData().GetGlobalData(kPackGlobal) & kSecondPack) != 0;
    if (m_HasExtra) {
        LoadMenuBarPicture(&m_ExtraCells, "sys_2\\obj\\d200_000.bmp");
        LoadMenuBarPicture(&m_ExtraHintPicture, "sys_2\\obj\\d200_001.bmp");
        CreateMenuBarButton(&m_ExtraButton, &m_ExtraCells, 1, 0);
        Place(m_ExtraButton, 1057.0f, 536.0f, s);
        SetUpMenuBarHint(&m_ExtraHint, &m_ExtraHintPicture, 1, 0, Scaled(1037.0f, s), Scaled(463.0f, s));
    }
    for (int i = 0; i < kMainCount; ++i) {
        m_MainManager.AddButton(&m_MainButtons[i], &m_MainHints[i]);
    }
    // The extra button is added last, behind the fixed ones, and _ActMain handles it in its
    // default case.
    if (m_HasExtra) {
        m_MainManager.AddButton(&m_ExtraButton, &m_ExtraHint);
    }
}

void CTitleScene::_LoadSubMenus(float s) {
    for (int q = 0; q < kSubCount; ++q) {
        // Both menus use a pitch of 60 over one running index. The start buttons come to y 509 and
        // 569 with hints at 422 and 482; the gallery buttons, from d = 542, come to 450, 510 and
        // 570 with hints at 368, 428 and 488.
        const int d = 422 + 60 * q;
        CButton& button = m_SubButtons[q];
        CreateMenuBarButton(&button, &m_SubCells, kSubCount, q);
        button.SetAutoPushUp(true);
        if (q < kStartMenuCount) {
            Place(button, 256.0f, static_cast<float>(d + 87), s);
            SetUpMenuBarHint(&m_SubHints[q], &m_SubHintStrips, kSubCount, q, Scaled(210.0f, s),
                             Scaled(static_cast<float>(d), s));
            m_StartManager.AddButton(&button, &m_SubHints[q]);
        } else {
            Place(button, 548.0f, static_cast<float>(d - 92), s);
            SetUpMenuBarHint(&m_SubHints[q], &m_SubHintStrips, kSubCount, q, Scaled(504.0f, s),
                             Scaled(static_cast<float>(d - 174), s));
            m_GalleryManager.AddButton(&button, &m_SubHints[q]);
        }
    }
}

void CTitleScene::Update() {
    UpdateWith(ReadMenuBarInput(*GetOwner()));
}

void CTitleScene::UpdateWith(const MenuBarInput& input) {
    CApp& app = *GetOwner();
    const bool transition = app.IsTransition();
    if (transition) {
        // During a transition the window still updates, but with no click and a pointer far off
        // the screen.
        m_ConfirmationWindow->UpdateInput(false, -9999, -9999);
    } else {
        m_ConfirmationWindow->UpdateInput(input.ok, input.x, input.y);
    }
    m_ConfirmationWindow->Update();
    _ReadReturnMarker();
    // An answer uses up the frame: the menus and the background are not updated, so the same input
    // cannot also press a button.
    if (_Answer(input)) {
        return;
    }
    // Any state but closed keeps the menus deaf, so a click meant for the question does not reach
    // the buttons under it.
    const bool listening = !transition && m_ConfirmationWindow->GetState() == CConfirmationWindow::kClosed;
    // In the waiting, fading and changing steps this is null, and all three managers get the idle
    // input below.
    CButtonManager* active = m_Step == kMainMenu      ? &m_MainManager
                             : m_Step == kStartMenu   ? &m_StartManager
                             : m_Step == kGalleryMenu ? &m_GalleryManager
                                                      : nullptr;
    for (CButtonManager* manager : {&m_MainManager, &m_StartManager, &m_GalleryManager}) {
        if (listening && manager == active) {
            manager->UpdateInput(input.ok, input.x, input.y);
        } else {
            manager->UpdateInput(false, -9999, -9999);
        }
    }
    // This runs before the switch, so the new menu's step already acts in the frame that completes
    // the change.
    _CompleteMenuChange();
    m_Background.Update();
    for (CButtonManager* manager : {&m_MainManager, &m_StartManager, &m_GalleryManager}) {
        manager->Update();
    }
    switch (m_Step) {
    case kWaitBackground:
        if (m_Background.GetStage() == CBGTask::kFlicker) {
            // Only the end of this counter matters here; it is a short delay before the fade.
            m_Wait.Set(0, 1, 5);
            m_Step = kPause;
        }
        break;
    case kPause:
        m_Wait.Next();
        if (m_Wait.IsEnd()) {
            // Draw uses the value as the alpha of the frame, logo and main buttons.
            m_Fade.Set(0, 255, 60);
            m_Step = kFadeIn;
        }
        break;
    case kFadeIn:
        m_Fade.Next();
        if (m_Fade.IsEnd()) {
            m_Step = kMainMenu;
        }
        break;
    case kMainMenu:
        _MainMenu();
        break;
    case kStartMenu:
        // Cancelling comes first, and a cancelled menu does not look at its buttons in that frame.
        if (!_CancelSubMenu(input)) {
            _StartMenu();
        }
        break;
    case kGalleryMenu:
        if (!_CancelSubMenu(input)) {
            _GalleryMenu();
        }
        break;
    // A running menu change has nothing to do here, as _CompleteMenuChange moves the step on.
    default:
        break;
    }
}

// A screen called from the title marks its return: the button that called it is released.
void CTitleScene::_ReadReturnMarker() {
    CConfigData& config = GetOwner()->GetConfigData();
    // This scene writes 1 before calling the load or config screen and 2 before a gallery screen,
    // and neither value does anything here. Only 3 and 4 release buttons, and the entry is then
    // set to 0 so that it happens once.
    const int32_t marker = config.GetConfigData(kReturnEntry);
    if (marker == 3) {
        // The marker does not tell which of the two screens was called, so both buttons are
        // released.
        m_MainButtons[kLoadButton].PushUp();
        m_MainButtons[kConfigButton].PushUp();
        config.SetConfigData(kReturnEntry, 0);
    } else if (marker == 4) {
        for (int q = kStartMenuCount; q < kSubCount; ++q) {
            m_SubButtons[q].PushUp();
        }
        config.SetConfigData(kReturnEntry, 0);
    }
}

bool CTitleScene::_Answer(const MenuBarInput& input) {
    CApp& app = *GetOwner();
    if (m_ConfirmationWindow->GetState() != CConfirmationWindow::kOpen) {
        return false;
    }
    const int32_t answer = m_ConfirmationWindow->GetAnswer();
    // Cancel is tested before the window's own answer, so it wins when both come in one frame.
    if (input.no) {
        app.PlaySystemSE2();
        m_ConfirmationWindow->Close();
        m_MainButtons[kExitButton].PushUp();
        return true;
    }
    if (answer == CConfirmationWindow::kYes) {
        // The window is not closed on yes, so the menus stay without input while the scene
        // changes.
        app.JumpScene(CSceneFactory::kJumpToExitScene, kFadeTransition, 60);
        return true;
    }
    if (answer == CConfirmationWindow::kNo) {
        m_ConfirmationWindow->Close();
        // The click that opened the question left the exit button pushed, so both ways of
        // declining release it.
        m_MainButtons[kExitButton].PushUp();
        return true;
    }
    return false;
}

void CTitleScene::_CompleteMenuChange() {
    if (!m_MenuChanging) {
        return;
    }
    for (CButtonManager* manager : {&m_StartManager, &m_GalleryManager}) {
        const int32_t state = manager->GetState();
        // Both managers must be at rest, as a return to the main menu hides both without asking
        // which was open. A manager that is not sliding at this point counts as finished.
        if (state == CButtonManager::kSlidingIn || state == CButtonManager::kSlidingOut) {
            return;
        }
    }
    m_Menu = m_PendingMenu;
    m_PendingMenu = kNoMenu;
    m_MenuChanging = false;
    // Any menu other than start and gallery leads back to the main menu.
    m_Step = m_Menu == kStart ? kStartMenu : m_Menu == kGallery ? kGalleryMenu : kMainMenu;
}

void CTitleScene::_RequestMenu(int32_t menu) {
    // A request during a change is dropped, so the pending menu cannot be replaced halfway.
    if (m_MenuChanging) {
        return;
    }
    m_PendingMenu = menu;
    m_MenuChanging = true;
    if (menu == kMain) {
        for (int i : {kStartButton, kGalleryButton}) {
            if (m_MainButtons[i].IsPush()) {
                m_MainButtons[i].PushUp();
            }
        }
        m_StartManager.Hide();
        m_GalleryManager.Hide();
    } else if (menu == kStart) {
        m_StartManager.Show();
    } else {
        m_GalleryManager.Show();
    }
    // No manager is active in this step, so buttons cannot be pressed while a menu slides.
    m_Step = kChangingMenu;
}

void CTitleScene::_MainMenu() {
    CApp& app = *GetOwner();
    for (int i = 0; i < _MainButtonCount(); ++i) {
        if (MenuBarButtonSounds(app, GetMainButton(i))) {
            _ActMain(i);
            // Only the first pressed button acts in a frame, since its action may already have
            // changed the step or the scene.
            return;
        }
    }
}

void CTitleScene::_ActMain(int i) {
    CApp& app = *GetOwner();
    CConfigData& config = app.GetConfigData();
    switch (i) {
    case kStartButton:
        // While this global is 0 there is no choice to offer, and the game starts without the
        // sub-menu.
        if (config.GetGlobalData(kStoryShownGlobal) == 0) {
            app.JumpScene(CSceneFactory::kJumpToGameMainScene, kFadeTransition, 60);
            break;
        }
        _RequestMenu(kStart);
        // The main row is disabled while a sub-menu is open; _CancelSubMenu puts its buttons up
        // again.
        for (int n = 0; n < kMainCount; ++n) {
            m_MainButtons[n].Disable();
        }
        if (m_HasExtra) {
            m_ExtraButton.Disable();
        }
        for (int q = 0; q < kStartMenuCount; ++q) {
            // The sub-menu's buttons are raised as it opens, so an earlier press does not show in
            // it.
            m_SubButtons[q].PushUp();
        }
        break;
    case kLoadButton:
        // The marker is written before the call, so the called screen can already find it.
        config.SetConfigData(kReturnEntry, 1);
        app.CallScene(kLoadScene, 60);
        break;
    case kGalleryButton:
        _RequestMenu(kGallery);
        for (int n = 0; n < kMainCount; ++n) {
            m_MainButtons[n].Disable();
        }
        if (m_HasExtra) {
            m_ExtraButton.Disable();
        }
        for (int q = kStartMenuCount; q < kSubCount; ++q) {
            m_SubButtons[q].PushUp();
        }
        break;
    case kConfigButton:
        config.SetConfigData(kReturnEntry, 1);
        app.CallScene(kConfigScene, 30);
        break;
    case kExitButton:
        // The step stays at the main menu; the window's state alone stops the buttons from
        // listening.
        m_ConfirmationWindow->Open(kExitQuestion);
        break;
    case kDownloadButton:
        _OpenDownload();
        break;
    default:
        app.JumpScene(CSceneFactory::kJumpToExtraScene, kFadeTransition, 60);
        break;
    }
}

// Without an address there is nothing to open: a bare "http://" would only start the browser empty.
void CTitleScene::_OpenDownload() {
    using namespace QuonGameSDK4th::Base;
    const std::string address =
        AppFrame::CAppInitializer::GetInstance()->GetInitializerScript().GetString("DownLoadURL");
    if (address.empty()) {
        Auxiliary::ErrorPrint("CTitleScene: no DownLoadURL in cfg\\init.ini, nothing to open");
        return;
    }
    // The scheme is added here, so the entry must hold the address without one.
    Auxiliary::ShellOpen("open", "http://" + address);
}

bool CTitleScene::_CancelSubMenu(const MenuBarInput& input) {
    CApp& app = *GetOwner();
    // Cancel is ignored during a transition and while the question is shown or still moving, so
    // that one press does not do two things.
    if (!input.no || app.IsTransition() || m_ConfirmationWindow->GetState() != CConfirmationWindow::kClosed ||
        m_ConfirmationWindow->IsAnimating()) {
        return false;
    }
    app.PlaySystemSE2();
    _RequestMenu(kMain);
    // Opening the sub-menu disabled the whole row, so every main button is put up, not just the
    // two that _RequestMenu releases.
    for (int i = 0; i < _MainButtonCount(); ++i) {
        GetMainButton(i).PushUp();
    }
    return true;
}

void CTitleScene::_StartMenu() {
    CApp& app = *GetOwner();
    for (int q = 0; q < kStartMenuCount; ++q) {
        if (!MenuBarButtonSounds(app, m_SubButtons[q])) {
            continue;
        }
        app.JumpScene(q == 0 ? CSceneFactory::kJumpToGameMainScene
                             : CSceneFactory::kJumpToGameMainSkipTitleScene,
                      kFadeTransition, 60);
        app.GetMouse().LockTime(10);
        app.GetKeyboard().LockTime(10);
        return;
    }
}

void CTitleScene::_GalleryMenu() {
    CApp& app = *GetOwner();
    for (int q = 0; q < kGalleryMenuCount; ++q) {
        if (!MenuBarButtonSounds(app, m_SubButtons[kStartMenuCount + q])) {
            continue;
        }
        // The marker is 2 here and not 1, which keeps a return from the gallery screens apart from
        // one from load or config.
        app.GetConfigData().SetConfigData(kReturnEntry, 2);
        app.CallScene(kGalleryScenes[q], 30);
        return;
    }
}

void CTitleScene::Draw() {
    CApp& app = *GetOwner();
    // The places given below are in 1280-wide coordinates and this matrix scales them to the
    // screen.
    const Platform::Gpu::Matrix screen =
        ScreenScaling(static_cast<float>(app.GetConfigData().GetScreenWidth()) / 1280.0f);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    m_Background.Draw();
    // The comparison relies on the order of the steps, so where a new step is declared decides
    // whether the menus are drawn in it.
    if (m_Step >= kFadeIn) {
        const uint32_t color = m_Step == kFadeIn ? WhiteWithAlpha(m_Fade.GetValue()) : kWhite;
        if (m_Step != kFadeIn) {
            // The sub-menus are drawn before the frame and the main buttons, so they slide out
            // from underneath them.
            m_StartManager.DrawWithMatrix(screen, kWhite);
            m_GalleryManager.DrawWithMatrix(screen, kWhite);
        }
        DrawPictureAt(m_Frame, screen, 0.0f, 0.0f, color);
        DrawPictureAt(m_Logo, screen, 240.0f, 55.0f, color);
        m_MainManager.DrawWithMatrix(screen, color);
        m_MainManager.DrawHints(screen);
    }
    // Sub-menu hints come after the main row and its hints, so they lie on top where they overlap.
    m_StartManager.DrawHints(screen);
    m_GalleryManager.DrawHints(screen);
    DrawPictureAt(m_Band, screen, 0.0f, 720.0f, kWhite);
    // Drawn last, so the question covers the whole title.
    m_ConfirmationWindow->Draw();
    // The filter stays set after this method, so the linear one chosen at the start is replaced
    // for whatever is drawn next.
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kFilterPoint, kFilterPoint);
}

void CTitleScene::Refresh() {
    for (CButtonManager* manager : {&m_MainManager, &m_StartManager, &m_GalleryManager}) {
        manager->Refresh();
    }
}

void CTitleScene::OnSuspend() {
    for (CButtonManager* manager : {&m_MainManager, &m_StartManager, &m_GalleryManager}) {
        manager->OnSuspend();
    }
    m_ConfirmationWindow->OnSuspend();
}

void CTitleScene::OnResume() {
    for (CButtonManager* manager : {&m_MainManager, &m_StartManager, &m_GalleryManager}) {
        manager->OnResume();
    }
    m_ConfirmationWindow->OnResume();
}

// Every device picture goes, the second pack's too: the device they were made on is rebuilt.
void CTitleScene::OnBeforeChange() {
    // The pointer is null from here until _Load makes a new window, and Update and Draw use it
    // unchecked, so neither may run in between.
    m_ConfirmationWindow.reset();
    for (CButtonManager* manager : {&m_MainManager, &m_StartManager, &m_GalleryManager}) {
        // The managers were given pointers to the buttons and hints, so they are emptied before
        // those are released.
        manager->Clear();
    }
    for (int i = 0; i < kMainCount; ++i) {
        m_MainButtons[i].Release();
        m_MainHints[i].ReleaseTexture();
    }
    m_ExtraButton.Release();
    m_ExtraHint.ReleaseTexture();
    for (int q = 0; q < kSubCount; ++q) {
        m_SubButtons[q].Release();
        m_SubHints[q].ReleaseTexture();
    }
    for (G3D::CTextureMulti* picture :
         {&m_Band, &m_Logo, &m_Frame, &m_MainCells, &m_DownloadCells, &m_MainHintStrips, &m_ExtraCells,
          &m_ExtraHintPicture, &m_SubCells, &m_SubHintStrips}) {
        // The pictures go after the buttons and hints that were made from them.
        picture->Release();
    }
    m_Background.Release();
}

void CTitleScene::OnAfterChange() {
    _Load();
    m_Background.SetOwner(GetOwner());
    m_Background.Load();
    // This is the stage that the first step waits for, so a title still waiting when the window
    // changed goes on at its next update.
    m_Background.SetStage(CBGTask::kFlicker);
}
