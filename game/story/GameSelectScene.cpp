// The story's choice screen.
#include "game/story/GameSelectScene.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/MenuBarParts.h"
#include "game/app/ScreenDraw.h"
#include "game/app/TemporaryData.h"

#include <algorithm>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::Base::Auxiliary::ErrorPrint;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

// Presents a choice described by the local system data and writes the picked index back to it.
// _Load reads the layout, pictures and counts, then creates and places the buttons. Update handles
// the question window, the buttons and the menu bar before _StepMachine moves m_Step forward from
// fade-in through flipping and choosing to done. m_Step also decides when the buttons accept the
// pointer and what Draw shows. A window change drops m_Confirmation, and Update does nothing
// further for the scene from then on.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kOutside = -9999;
constexpr int kPointFilter = 1;
constexpr int kStateRows = 5;
// Global integer 6 of the settings: bit 0 adds the fourth button to the list.
constexpr int kPacks = 6;
constexpr int kFirstPack = 1;
constexpr float kCaptionX = 438.0f;
constexpr float kListY = 205.0f;
constexpr float kSideBySideY = 316.0f;
constexpr float kBandY = 720.0f;
// Used for the side by side layout with exactly two choices. Like the list places, these are
// positions in the 1280-wide layout.
constexpr int kTwoPlaces[2][2] = {{522, 390}, {650, 390}};
// Rows 55 apart; the fourth is for the extra button that _CreateButtons can add to a list of
// three.
constexpr int kListPlaces[4][2] = {{390, 279}, {390, 334}, {390, 389}, {390, 444}};
constexpr int kChoiceLockFrames = 30;
constexpr int kFlipGap = 10;
constexpr int kPointerSound = 2;
constexpr int kChoiceSound = 0;

// Puts the alpha above a white colour: 128 gives 0x80FFFFFF. The clamp matters because 256 shifted
// by 24 bits would wrap round to 0 and turn opaque into invisible.
uint32_t Faded(int32_t alpha) {
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0xFFFFFFu;
}

} // namespace

// Pairs with the AddListener in Init; without it the window manager would go on holding a pointer
// to a destroyed scene.
CGameSelectScene::~CGameSelectScene() {
    CChangeWindowManager::GetInstance()->RemoveListener(this);
    m_Confirmation.reset();
}

CApp& CGameSelectScene::_App() {
    return *GetOwner()->GetOwner();
}

float CGameSelectScene::_Scale() {
    return static_cast<float>(_App().GetConfigData().GetScreenWidth()) / 1280.0f;
}

void CGameSelectScene::Init() {
    CChangeWindowManager::GetInstance()->AddListener(this);
    _Load();
}

void CGameSelectScene::_Load() {
    CApp& app = _App();
    CGameData& data = app.GetGameData();
    m_Confirmation = std::make_unique<CConfirmationWindow>(&app);
    m_Layout = data.GetLocalSystemData(kLayout);
    LoadScreenPicture(&m_Band, "obj\\k000_000.bmp");
    LoadScreenPicture(&m_Plate, "obj\\a002_000.bmp");
    LoadScreenPicture(&m_Caption, data.GetLocalSystemString(kCaptionPicture));
    int32_t columns = data.GetLocalSystemData(kCaptionColumns);
    // A count of 0 or less cannot describe a grid, so the whole picture is then treated as a
    // single cell.
    if (columns < 1) {
        ErrorPrint("choice: caption column count %d taken as 1", columns);
        columns = 1;
    }
    // The grid only points at m_Caption, which must therefore stay loaded for as long as the grid
    // is drawn.
    m_CaptionGrid.m_pTexture = &m_Caption;
    m_CaptionGrid.m_Cols = columns;
    m_CaptionGrid.m_Rows = 1;
    LoadScreenPicture(&m_ButtonPicture, data.GetLocalSystemString(kButtonPicture));
    // Creating comes before placing, because _PlaceButtons needs m_ButtonCount and the size each
    // button takes from its picture.
    _CreateButtons();
    _PlaceButtons();

    m_Manager.SetOwner(&app);
    m_MenuBar.SetOwner(&app);
    m_MenuBar.Init();
    m_MenuBar.SetConfirmationWindow(m_Confirmation.get());
    // Both counters get 15 steps, so the plate's fade and the caption's spring finish together.
    m_FadeIn.Set(0, 255, 15);
    m_Spring.Set(100, 0, 15);
    m_Step = kFadeIn;
    m_NextButton = 0;
}

// Fills m_Buttons in one of two ways and registers the used ones with the manager. m_Layout must
// have been read before, as it takes part in the decision.
void CGameSelectScene::_CreateButtons() {
    CGameData& data = _App().GetGameData();
    // On the way in this value holds the picture's column count. _Choose later overwrites it with
    // the pick, so it has to be read before then.
    const int32_t pictureColumns = data.GetLocalSystemData(kPick);
    auto cut = [&](QuonGameSDK4th::GameBase::CButton& button, G3D::ITexture* picture, int cols, int col) {
        button.Create(picture, cols, kStateRows, col, 0, col, 1, col, 2, col, 3, col, 4);
    };
    // Only bit 0 counts, and only in the list layout: a setting of 5 adds the extra button, a
    // setting of 4 does not.
    const bool extra = m_Layout == kList && (_App().GetConfigData().GetGlobalData(kPacks) & kFirstPack) != 0;
    if (extra) {
        LoadScreenPicture(&m_ExtraPicture, "sys_1\\obj\\t100_000.bmp");
        m_ButtonCount = kMaxButtons;
        // With the extra button the first three take columns 0, 1 and 2 in order; the stored count
        // and columns are not consulted.
        for (int i = 0; i < 3; ++i) {
            cut(m_Buttons[i], &m_ButtonPicture, pictureColumns, i);
        }
        // The fourth button has a picture of its own with a single column, so its column is 0 and
        // not 3.
        cut(m_Buttons[3], &m_ExtraPicture, 1, 0);
    } else {
        // A loaded save brings these values: the scene holds four buttons.
        const int32_t count = data.GetLocalSystemData(kChoiceCount);
        if (count > kMaxButtons) {
            ErrorPrint("choice: %d choices, only the first %d shown", count, kMaxButtons);
        }
        // A stored count of 6 becomes 4 and -1 becomes 0, which keeps the loops within m_Buttons.
        m_ButtonCount = std::clamp(count, 0, kMaxButtons);
        for (int i = 0; i < m_ButtonCount; ++i) {
            cut(m_Buttons[i], &m_ButtonPicture, pictureColumns, data.GetLocalSystemData(kChoiceColumn + i));
        }
    }
    for (int i = 0; i < m_ButtonCount; ++i) {
        m_Buttons[i].SetAutoPushUp(false);
        m_Buttons[i].SetEnableIntersect(true);
        m_Buttons[i].SetEnablePushIntersect(false);
        m_Manager.AddButton(&m_Buttons[i]);
    }
}

void CGameSelectScene::_PlaceButtons() {
    const float s = _Scale();
    // The table is chosen by the stored count, not by m_ButtonCount: a list of three choices with
    // the extra button has four buttons and still uses the list places.
    const int32_t choices = _App().GetGameData().GetLocalSystemData(kChoiceCount);
    const int(*places)[2] = nullptr;
    if (m_Layout == kSideBySide && choices == 2) {
        places = kTwoPlaces;
    } else if (m_Layout == kList && choices == 3) {
        places = kListPlaces;
    }
    for (int i = 0; i < m_ButtonCount; ++i) {
        int x = 0;
        int y = 0;
        if (places != nullptr) {
            // At a screen width of 1920 the first of two buttons moves from 522, 390 to 783, 585.
            x = static_cast<int>(static_cast<float>(places[i][0]) * s);
            y = static_cast<int>(static_cast<float>(places[i][1]) * s);
        }
        int w = 0;
        int h = 0;
        m_Buttons[i].SetPos(x, y);
        m_Buttons[i].GetSize(&w, &h);
        // GetSize is multiplied by the scale here, so that the hit rectangle matches the button as
        // drawn through the screen matrix.
        m_Buttons[i].SetRect(x, y, x + static_cast<int>(static_cast<float>(w) * s),
                             y + static_cast<int>(static_cast<float>(h) * s));
    }
}

void CGameSelectScene::Update() {
    CGameMainScene* story = GetOwner();
    CApp& app = _App();
    const bool transition = story->IsTransition();
    // Done ahead of the early return, so the talk's input is also blocked during a transition and
    // after the confirmation window is gone.
    if (transition || m_Confirmation == nullptr ||
        m_Confirmation->GetState() != CConfirmationWindow::kClosed) {
        if (QuonGameSDK4th::GameLibrary::CTalkManager* talk = app.GetTalkManager()) {
            talk->m_InputBlocked = true;
        }
    }
    if (transition || m_Confirmation == nullptr) {
        return;
    }
    const auto [ok, no, x, y] = ReadMenuBarInput(app);
    m_Confirmation->UpdateInput(ok, x, y);
    m_Confirmation->Update();

    // Read again after the window's own update, since the input just handed over may have opened
    // or closed it.
    const bool questionIdle = m_Confirmation->GetState() == CConfirmationWindow::kClosed;
    // Buttons get the real pointer only in kChoosing, so one that is still flipping in cannot be
    // picked early.
    if (!m_MenuBar.IsPointerOverBar() && questionIdle && m_Step == kChoosing) {
        m_Manager.UpdateInput(ok, x, y);
    } else {
        m_Manager.UpdateInput(false, kOutside, kOutside);
    }
    if (questionIdle) {
        m_MenuBar.Update();
    }
    // Runs whether or not input was withheld, so the buttons keep moving during kFlipping, when
    // they get only the outside position.
    m_Manager.Update();
    if (m_MenuBar.AnswerQuestion(*m_Confirmation, no)) {
        return;
    }
    _StepMachine();
}

// Does the work of one step per call and changes m_Step at most once, so each stage lasts at least
// one frame.
void CGameSelectScene::_StepMachine() {
    switch (m_Step) {
    case kFadeIn:
        // Both counters must have ended before the first button is shown and the timer for the
        // next one starts.
        if (!m_FadeIn.IsEnd() || !m_Spring.IsEnd()) {
            m_FadeIn.Next();
            m_Spring.Next();
        } else {
            m_Manager.ShowButton(m_NextButton);
            m_ButtonTimer.Set(0, 1, kFlipGap);
            ++m_NextButton;
            m_Step = kFlipping;
        }
        break;
    case kFlipping:
        if (m_ButtonTimer.IsEnd()) {
            m_Manager.ShowButton(m_NextButton);
            // Rewinds the timer for another gap. Choosing therefore begins a full gap after the
            // last button was shown, not together with it.
            m_ButtonTimer.SetStep(0);
            if (m_NextButton >= m_ButtonCount) {
                m_Step = kChoosing;
            }
            ++m_NextButton;
        } else {
            m_ButtonTimer.Next();
        }
        break;
    case kChoosing:
        _Choose();
        break;
    case kChosen:
        // Called once, the frame after the pick, because m_Step leaves kChosen straight away. The
        // scene has to outlive the call, since m_Step is written after it.
        GetOwner()->UpdateStep();
        m_Step = kLeaving;
        break;
    case kLeaving:
        m_Step = kDone;
        break;
    default:
        break;
    }
}

// Pointer sounds have a loop of their own ahead of the picks, so that the return on a pick cannot
// skip the sound of a later button.
void CGameSelectScene::_Choose() {
    CApp& app = _App();
    for (int i = 0; i < m_ButtonCount; ++i) {
        if (m_Buttons[i].IsIntersectFirst()) {
            app.GetSystemSound(kPointerSound)->Play(false, 0.0);
        }
    }
    for (int i = 0; i < m_ButtonCount; ++i) {
        // If several buttons report a press in the same frame, the lowest index wins.
        if (!m_Buttons[i].IsPushDown()) {
            continue;
        }
        app.GetSystemSound(kChoiceSound)->Play(false, 0.0);
        app.GetMouse().LockFrame(kChoiceLockFrames);
        app.GetKeyboard().LockFrame(kChoiceLockFrames);
        // The index counts from 0 in button order, so the extra button gives 3. It replaces the
        // column count that _CreateButtons read from the same place.
        app.GetGameData().SetLocalSystemData(kPick, i);
        m_Step = kChosen;
        return;
    }
}

void CGameSelectScene::Draw() {
    CApp& app = _App();
    app.GetDrawFrame().Clear(kBlack);
    const float s = _Scale();
    Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    // Drawn straight after the clear, so the talk's pictures form the background of everything
    // else.
    if (QuonGameSDK4th::GameLibrary::CTalkManager* talk = app.GetTalkManager()) {
        talk->GetCgImageManager()->Draw();
    }
    const float y = m_Layout == kList ? kListY : kSideBySideY;
    if (m_Step == kFadeIn) {
        // The spring value runs from 100 to 0: 100 stretches the caption to 3 times its height, 50
        // to 2 times, and 0 leaves it as it is.
        const float stretch = 1.0f + static_cast<float>(m_Spring.GetValue()) * 2.0f / 100.0f;
        // Buttons are not drawn in this step; they first appear with kFlipping.
        _DrawCaption(screen, y, Faded(m_FadeIn.GetValue()), stretch);
    } else if (m_Step <= kChosen) {
        _DrawCaption(screen, y, kWhite, 1.0f);
        m_Manager.DrawWithMatrix(screen);
        m_Manager.DrawHints(screen);
    }
    // From kLeaving on, only the band, the menu bar and the question are still drawn over the
    // background.
    m_Band.DrawMatrix(&screen, 0.0f, kBandY, kWhite);
    m_MenuBar.DrawWithMatrix(screen);
    if (m_Confirmation != nullptr) {
        m_Confirmation->Draw();
    }
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kPointFilter, kPointFilter);
}

// The caption cell stretched vertically about its own middle, then placed and scaled to the screen.
void CGameSelectScene::_DrawCaption(const Matrix& screen, float y, uint32_t plateColor, float stretch) {
    // The fading colour applies to the plate alone; the caption below is drawn in full white from
    // the first frame.
    m_Plate.DrawMatrix(&screen, 0.0f, y, plateColor);
    int w = 0;
    int h = 0;
    m_CaptionGrid.GetCellSize(&w, &h);
    Matrix spring, place, placed, caption;
    G3D::MatrixScalingCentre(&spring, 1.0f, stretch, 1.0f, w, h);
    G3D::MatrixTranslation(&place, kCaptionX, y, 0.0f);
    // Stretch first, then move, then scale to the screen. Moving first would stretch the position
    // too. With a cell 40 high and a stretch of 2, the caption covers -20 to 60 around its middle
    // at 20 before it is moved.
    QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &spring, &place);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&caption, &placed, &screen);
    m_CaptionGrid.DrawMatrix(&caption, 0.0f, 0.0f, kWhite,
                             _App().GetGameData().GetLocalSystemData(kCaptionCell), 0);
}

// The talk manager can be null, so it is tested here and in the suspend and resume calls before
// anything is passed on.
void CGameSelectScene::Refresh() {
    if (QuonGameSDK4th::GameLibrary::CTalkManager* talk = _App().GetTalkManager()) {
        talk->Refresh();
    }
    m_Manager.Refresh();
    m_MenuBar.Refresh();
}

void CGameSelectScene::OnSuspend() {
    if (QuonGameSDK4th::GameLibrary::CTalkManager* talk = _App().GetTalkManager()) {
        talk->OnSuspend();
    }
    m_Manager.OnSuspend();
    m_MenuBar.OnSuspend();
}

void CGameSelectScene::OnResume() {
    if (QuonGameSDK4th::GameLibrary::CTalkManager* talk = _App().GetTalkManager()) {
        talk->OnResume();
    }
    m_Manager.OnResume();
    m_MenuBar.OnResume();
}

// Takes the scene apart from the users of a resource down to the resource, then writes the
// snapshot. With m_Confirmation null, Update returns early afterwards.
void CGameSelectScene::OnBeforeChange() {
    m_Confirmation.reset();
    m_MenuBar.SetConfirmationWindow(nullptr);
    // The manager was given the addresses of the buttons, so it lets go of them before they are
    // released, and they in turn go before their picture.
    m_Manager.Clear();
    for (QuonGameSDK4th::GameBase::CButton& button : m_Buttons) {
        button.Release();
    }
    m_ButtonPicture.Release();
    m_Plate.Release();
    m_Caption.Release();
    // Leaves the grid empty, so that it no longer points at the caption picture released just
    // above.
    m_CaptionGrid.m_pTexture = nullptr;
    m_CaptionGrid.m_Cols = 0;
    m_CaptionGrid.m_Rows = 0;
    SaveTemporaryData(_App(), GetOwner());
}

void CGameSelectScene::OnAfterChange() {
    LoadTemporaryData(_App(), GetOwner());
}
