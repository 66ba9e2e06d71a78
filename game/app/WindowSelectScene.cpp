// The window-type selection's steps, layout and draw.
#include "game/app/WindowSelectScene.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/SceneFactory.h"
#include "game/app/ScreenDraw.h"
#include "game/app/WindowTypes.h"

#include <algorithm>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameLibrary::CConfigData;

namespace {

constexpr int kFullScreenEntry = 0;
constexpr int kChosenTypeEntry = 51;
constexpr int kAspectEntry = 52;
constexpr int kWidthClassEntry = 53;
constexpr int kLastButtonGlobal = 10;
// First of six flags, 20 to 25, one for each type button; a nonzero flag disables its button.
constexpr int kTooLargeGlobal = 20;
// Index 5 is type 12, 800 x 600, the size this screen itself is laid out for.
constexpr int kFallbackIndex = 5;
constexpr int kQuestion = 0;
constexpr int kFilterPoint = 1;
constexpr int kPreviewStep = 10;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The type button's window type and the classes written with it.
int32_t AspectOf(int i) {
    // Buttons 0 to 2 are the 16:9 types and 3 to 5 the 4:3 ones. Button 4 gives aspect 1 and width
    // class 1, which is 1024 x 768.
    return i < 3 ? 0 : 1;
}
int32_t WidthClassOf(int i) {
    return i % 3;
}

// The button hit over its cell at its own size.
void Place(CButton& button, int x, int y) {
    PlaceMenuBarButton(&button, x, y, 1.0f);
}

// The chosen type and its classes, windowed; the frame loop applies the type.
void Request(CApp& app, int i) {
    CConfigData& config = app.GetConfigData();
    // Entry 51 is separate from entry 50, the type in use, which this function leaves alone.
    config.SetConfigData(kChosenTypeEntry, kWindowTypes[i]);
    config.SetConfigData(kAspectEntry, AspectOf(i));
    config.SetConfigData(kWidthClassEntry, WidthClassOf(i));
    app.SetRequestedWindowType(kWindowTypes[i]);
    config.SetConfigData(kFullScreenEntry, 0);
}

} // namespace

// Defaulted here rather than in the header, because the unique_ptr member needs
// CConfirmationWindow complete.
CWindowSelectScene::CWindowSelectScene() = default;

CWindowSelectScene::~CWindowSelectScene() {
    // As the first member it would otherwise be destroyed last, after the buttons and pictures.
    m_ConfirmationWindow.reset();
    // Undoes the AddListener of Init, so no later window change calls a destroyed scene.
    CChangeWindowManager::GetInstance()->RemoveListener(this);
}

void CWindowSelectScene::Init() {
    CChangeWindowManager::GetInstance()->AddListener(this);
    _Load();
    // Step and selection are set here and not in _Load, because _Load also runs after a window
    // change, in the middle of kAsk, and must keep them.
    m_Step = kChoose;
    m_Selected = -1;
    _UpdateRadio();
}

void CWindowSelectScene::_Load() {
    CApp& app = *GetOwner();
    m_ConfirmationWindow = std::make_unique<CConfirmationWindow>(&app);
    LoadMenuBarPicture(&m_Screen, "obj\\a000_000.bmp");
    LoadMenuBarPicture(&m_TypeCells, "obj\\a001_000.bmp");
    LoadMenuBarPicture(&m_DecideCells, "obj\\a001_001.bmp");
    LoadMenuBarPicture(&m_SwitchCells, "obj\\a001_002.bmp");
    for (int i = 0; i < kTypeCount; ++i) {
        CreateMenuBarButton(&m_TypeButtons[i], &m_TypeCells, kTypeCount, i);
        // Three columns and two rows: button 4 lands at x = 263 + 118 = 381 and y = 345 + 48 =
        // 393.
        Place(m_TypeButtons[i], 263 + 118 * (i % 3), 345 + 48 * (i / 3));
        m_TypeManager.AddButton(&m_TypeButtons[i]);
    }
    CreateMenuBarButton(&m_DecideButton, &m_DecideCells, 1, 0);
    Place(m_DecideButton, 358, 451);
    m_DecideManager.AddButton(&m_DecideButton);
    // A click on the pushed switch releases it.
    CreateMenuBarButton(&m_SwitchButton, &m_SwitchCells, 1, 0);
    m_SwitchButton.SetEnablePushIntersect(true);
    Place(m_SwitchButton, 186, 535);
    m_SwitchManager.AddButton(&m_SwitchButton);
    for (CButtonManager* manager : {&m_TypeManager, &m_DecideManager, &m_SwitchManager}) {
        manager->SetOwner(&app);
        manager->ShowNow();
    }
    CConfigData& config = app.GetConfigData();
    for (int i = 0; i < kTypeCount; ++i) {
        if (config.GetGlobalData(kTooLargeGlobal + i) != 0) {
            m_TypeButtons[i].Disable();
        }
    }
    // The pushed switch stands for "ask at every start", so its state is restored from the setting
    // on each load.
    if (config.GetConfigData(kAskWindowTypeEntry) != 0) {
        m_SwitchButton.PushDown();
    } else {
        m_SwitchButton.PushUp();
    }
    LoadMenuBarPicture(&m_Behind, "bg\\bg_001_000_000_000_000.bmp");
    LoadMenuBarPicture(&m_Band, "obj\\k000_000.bmp");
    m_Preview.Load();
}

// A push-up would enable a disabled button, so those are left alone.
void CWindowSelectScene::_UpdateRadio() {
    for (int i = 0; i < kTypeCount; ++i) {
        if (m_TypeButtons[i].IsDisable()) {
            continue;
        }
        if (i == m_Selected) {
            m_TypeButtons[i].PushDown();
        } else {
            m_TypeButtons[i].PushUp();
        }
    }
    if (m_Selected < 0) {
        m_DecideButton.Disable();
    } else {
        // The push-up also enables the button again after it was disabled for want of a selection.
        m_DecideButton.PushUp();
    }
}

void CWindowSelectScene::Update() {
    UpdateWith(ReadMenuBarInput(*GetOwner()));
}

void CWindowSelectScene::UpdateWith(const MenuBarInput& input) {
    CApp& app = *GetOwner();
    // During a transition nothing advances, neither the buttons nor the counters of the later
    // steps.
    if (app.IsTransition()) {
        return;
    }
    // The question takes the input before the buttons do, and an answer returns early, so the
    // click that gives it never reaches a button beneath.
    m_ConfirmationWindow->UpdateInput(input.ok, input.x, input.y);
    m_ConfirmationWindow->Update();
    if (m_ConfirmationWindow->GetState() == CConfirmationWindow::kOpen) {
        const int32_t answer = m_ConfirmationWindow->GetAnswer();
        if (answer == CConfirmationWindow::kYes) {
            m_ConfirmationWindow->Close();
            m_Step = kConfirmed;
            return;
        }
        if (answer == CConfirmationWindow::kNo) {
            m_ConfirmationWindow->Close();
            // NO does not go back to the earlier type: it requests type 12 with aspect 1 and width
            // class 2. m_Selected stays, so the refused button is still the pushed one.
            Request(app, kFallbackIndex);
            m_Step = kChoose;
            // Without a window change to reload the screen the decide button would stay pushed, out of reach.
            _UpdateRadio();
            return;
        }
    }
    // The buttons are updated in every step, but only _Choose acts on them.
    for (CButtonManager* manager : {&m_TypeManager, &m_DecideManager, &m_SwitchManager}) {
        manager->UpdateInput(input.ok, input.x, input.y);
        manager->Update();
    }
    switch (m_Step) {
    case kChoose:
        _Choose();
        break;
    case kAsk:
        // The step stays kAsk until an answer arrives, so this call repeats each frame. That is
        // needed: the window change replaces the confirmation window, and the new one has to be
        // opened as well.
        m_ConfirmationWindow->Open(kQuestion);
        break;
    case kConfirmed:
        // Only the end of this counter is read, so its range of 0 to 1 has no meaning.
        m_Wait.Set(0, 1, 60);
        m_Step = kWait;
        break;
    case kWait:
        m_Wait.Next();
        if (m_Wait.IsEnd()) {
            m_Fade.Set(0, 255, 40);
            m_Step = kFade;
        }
        break;
    case kFade:
        m_Fade.Next();
        if (m_Fade.IsEnd()) {
            // Written only after YES and the fade. If the game ends while the question is open, a
            // first start still counts as not chosen and AsksWindowType stays true.
            app.GetConfigData().SetGlobalData(kWindowTypeChosenGlobal, 1);
            app.JumpScene(CSceneFactory::kLogoScene, 0, 0);
            // kDone has no case in the switch, so the jump is made once.
            m_Step = kDone;
        }
        break;
    default:
        break;
    }
    // Tested after the switch, so a decision made in this frame already stops the preview.
    if (m_Step == kChoose) {
        _UpdatePreview(input);
    }
}

void CWindowSelectScene::_Choose() {
    CApp& app = *GetOwner();
    for (int i = 0; i < kTypeCount; ++i) {
        if (MenuBarButtonSounds(app, m_TypeButtons[i])) {
            m_Selected = i;
            app.GetConfigData().SetGlobalData(kLastButtonGlobal, i);
            // Releases the other type buttons and makes the decide button available.
            _UpdateRadio();
        }
    }
    // The sound call stands first so that it runs every frame, even with nothing selected.
    if (MenuBarButtonSounds(app, m_DecideButton) && m_Selected >= 0) {
        Request(app, m_Selected);
        m_Step = kAsk;
    }
    if (MenuBarButtonSounds(app, m_SwitchButton)) {
        app.GetConfigData().SetConfigData(kAskWindowTypeEntry, 1);
    }
    if (m_SwitchButton.IsPushUp()) {
        app.PlaySystemSE2();
        app.GetConfigData().SetConfigData(kAskWindowTypeEntry, 0);
    }
}

void CWindowSelectScene::_UpdatePreview(const MenuBarInput& input) {
    m_PreviewVisible = false;
    for (int i = 0; i < kTypeCount; ++i) {
        if (m_TypeButtons[i].HitTest(input.x, input.y) && !m_TypeButtons[i].IsDisable()) {
            // Repeated on every frame of hovering, so the placement follows a change of the
            // desktop's size.
            m_Preview.SetKind(i, 0.0f);
            m_PreviewVisible = true;
            break;
        }
    }
    const int32_t alpha = m_Preview.GetAlpha();
    // Steps of 10 reach 255 in 26 frames, the last cut from 260. Fading out keeps the last kind,
    // and moving straight to another button swaps the kind without restarting the fade.
    m_Preview.SetAlpha(m_PreviewVisible ? std::min(alpha + kPreviewStep, 255)
                                        : std::max(alpha - kPreviewStep, 0));
}

void CWindowSelectScene::Draw() {
    CApp& app = *GetOwner();
    const CConfigData& config = app.GetConfigData();
    // The later steps use art authored 1280 wide: an 800-wide window gives 0.625, which puts the
    // band's y of 720 at 450.
    const Platform::Gpu::Matrix screen = ScreenScaling(static_cast<float>(config.GetScreenWidth()) / 1280.0f);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    if (m_Step == kChoose) {
        DrawPictureAt(m_Screen, ScreenScaling(1.0f), 0.0f, 0.0f, kWhite);
        m_TypeManager.Draw();
        m_DecideManager.Draw();
        m_SwitchManager.Draw();
        m_Preview.Draw();
    } else {
        DrawPictureAt(m_Behind, screen, 0.0f, 0.0f, kWhite);
        if (G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice()) {
            // The fade value becomes the alpha byte over black: 0 leaves the picture clear, 255
            // covers it. The band and the question are drawn afterwards, on top of it.
            G3D::DrawFillRect(device, static_cast<uint32_t>(m_Fade.GetValue() & 0xFF) << 24, 0.0f, 0.0f,
                              static_cast<float>(config.GetScreenWidth()),
                              static_cast<float>(config.GetScreenHeight()));
        }
        // The 4:3 types are 960 rows high at 1280 wide, so the band starts where the 720 rows of
        // the picture end.
        if (config.GetConfigData(kAspectEntry) == 1) {
            DrawPictureAt(m_Band, screen, 0.0f, 720.0f, kWhite);
        }
        m_ConfirmationWindow->Draw();
    }
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kFilterPoint, kFilterPoint);
}

void CWindowSelectScene::Refresh() {
    m_ConfirmationWindow->Refresh();
}

void CWindowSelectScene::OnSuspend() {
    m_ConfirmationWindow->OnSuspend();
}

void CWindowSelectScene::OnResume() {
    m_ConfirmationWindow->OnResume();
}

void CWindowSelectScene::OnBeforeChange() {
    m_ConfirmationWindow.reset();
    // Released from user to used: the managers point to the buttons, and the buttons were created
    // from the cell pictures. Without Clear, _Load would add the same buttons a second time.
    for (CButtonManager* manager : {&m_TypeManager, &m_DecideManager, &m_SwitchManager}) {
        manager->Clear();
    }
    for (CButton& button : m_TypeButtons) {
        button.Release();
    }
    m_DecideButton.Release();
    m_SwitchButton.Release();
    for (G3D::CTextureMulti* picture :
         {&m_Screen, &m_Behind, &m_Band, &m_TypeCells, &m_DecideCells, &m_SwitchCells}) {
        picture->Release();
    }
    m_Preview.Release();
}

void CWindowSelectScene::OnAfterChange() {
    _Load();
    // The buttons are newly created, so the kept selection has to be pushed into them again.
    _UpdateRadio();
}
