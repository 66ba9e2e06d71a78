// The in-story menu bar's slide, buttons and draw.
#include "game/app/GameMainMenuBar.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/App.h"
#include "game/app/ConfirmationWindow.h"

using Platform::Gpu::Matrix;

namespace {

constexpr int kAspectEntry = 52;
constexpr int kButtonX = 273;
constexpr int kButtonSpacing = 106;
constexpr int kButtonY = 739;
constexpr int kHintX = 211;
constexpr int kHintY = 586;
constexpr int kBarY = 686;
// How far the bar rises over its slide.
constexpr int kRise = 77;
constexpr int kFadeTransition = 1;
// The buttons whose question leaves the story, and where they go.
constexpr int kTitleButton = 5;
constexpr int kExitButton = 6;
constexpr int kTitleScene = 22;
constexpr int kExitScene = 21;
constexpr int kLeaveFrames = 60;
constexpr int kCallFrames = 30;
constexpr int kQuitQuestion = 4;
constexpr int kTitleQuestion = 5;

} // namespace

void CGameMainMenuBar::Init() {
    CApp& app = *GetOwner();
    LoadMenuBarPicture(&m_BarPicture, "obj\\i001_000.bmp");
    LoadMenuBarPicture(&m_ButtonPicture, "obj\\i001_001.bmp");
    LoadMenuBarPicture(&m_HintPicture, "obj\\i002_001.bmp");
    const int32_t a = _AspectOffset();
    for (int i = 0; i < kButtonCount; ++i) {
        CreateMenuBarButton(&m_Buttons[i], &m_ButtonPicture, kButtonCount, i);
    }
    _PlaceButtons(0);
    // Buttons 2 and 3 have no action in _Act either.
    m_Buttons[2].Disable();
    m_Buttons[3].Disable();
    // These three let themselves up after a click. Buttons 5 and 6 are left out because they must
    // stay pressed while their question is open: AnswerQuestion learns from the pressed button
    // which scene to go to.
    for (int i : {0, 1, 4}) {
        m_Buttons[i].SetAutoPushUp(true);
    }
    for (int i = 0; i < kButtonCount; ++i) {
        SetUpMenuBarHint(&m_Hints[i], &m_HintPicture, kButtonCount, i, kHintX + kButtonSpacing * i,
                         a + kHintY);
        m_Manager.AddButton(&m_Buttons[i], &m_Hints[i]);
    }
    m_Manager.SetOwner(&app);
    m_Manager.ShowNow();
    m_SlideStep = 0;
    m_SlideSteps = kSlideSteps;
}

void CGameMainMenuBar::Update() {
    UpdateWith(ReadMenuBarInput(*GetOwner()));
}

// One frame of the bar: place the buttons for the current slide step, move the step by at most one
// towards the pointer's wish, feed the buttons and act on them.
void CGameMainMenuBar::UpdateWith(const MenuBarInput& input) {
    CApp& app = *GetOwner();
    const float s = MenuBarScale(app);
    const int32_t a = _AspectOffset();
    m_PointerOverBar = false;
    _PlaceButtons(
        static_cast<int32_t>(static_cast<float>(kRise) * s * static_cast<float>(m_SlideStep) / 10.0f));
    // At scale 1 without the aspect offset, step 5 gives 686 - 38.5, cut to 647, and step 10 gives
    // 609.
    m_BarTop = static_cast<int32_t>(s * static_cast<float>(a + kBarY) -
                                    static_cast<float>(m_SlideStep * kRise) * s / 10.0f);

    const bool inside = 0 < input.x && static_cast<float>(input.x) < 1280.0f * s && 0 < input.y &&
                        static_cast<float>(input.y) < static_cast<float>(a + 720) * s;
    // The zone is measured from the bar's current top, so it grows as the bar rises and the
    // pointer may rest anywhere on the raised bar. During a transition this is false, and the bar
    // sinks.
    const bool near = input.y > m_BarTop && inside && !app.IsTransition();
    // The buttons get the pointer only when the bar was already fully raised at the start of this
    // call, so a click during the slide does nothing.
    if (near && m_SlideStep == m_SlideSteps) {
        m_PointerOverBar = true;
    } else if (near && m_SlideStep < m_SlideSteps) {
        ++m_SlideStep;
    } else if (m_SlideStep > 0) {
        --m_SlideStep;
    }

    if (m_PointerOverBar) {
        m_Manager.UpdateInput(input.ok, input.x, input.y);
    } else {
        m_Manager.UpdateInput(false, -9999, -9999);
    }
    m_Manager.Update();
    for (int i = 0; i < kButtonCount; ++i) {
        if (MenuBarButtonSounds(app, m_Buttons[i])) {
            _Act(i);
        }
    }
}

void CGameMainMenuBar::Draw() {
    Matrix identity;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixIdentity(&identity);
    DrawWithMatrix(identity);
}

void CGameMainMenuBar::DrawWithMatrix(const Matrix& m) {
    const float s = MenuBarScale(*GetOwner());
    const int32_t o = m_SlideStep * kRise / 10;
    Matrix place, placed;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixTranslation(
        &place, 0.0f, static_cast<float>(_AspectOffset() + kBarY - o) * s, 0.0f);
    // The shift is applied after m and so is not scaled by it, which is why it carries the factor
    // s itself. The buttons below take m alone, as _PlaceButtons has already put the slide into
    // their positions.
    QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &m, &place);
    m_BarPicture.DrawMatrix(&placed, 0.0f, 0.0f, 0xFFFFFFFFu);
    m_Manager.DrawWithMatrix(m, 0xFFFFFFFFu);
    m_Manager.DrawHints(m);
}

// The lowest index wins if several are pressed; -1 means none is.
int CGameMainMenuBar::GetPushedIndex() {
    for (int i = 0; i < kButtonCount; ++i) {
        if (m_Buttons[i].IsPush()) {
            return i;
        }
    }
    return -1;
}

void CGameMainMenuBar::ReleasePushedButton() {
    const int i = GetPushedIndex();
    if (i >= 0) {
        m_Buttons[i].PushUp();
    }
}

// Returns true only when the question has been turned down and closed here. The no flag outranks a
// Yes already recorded. On Yes the scene jump is requested, but the window stays open, the button
// stays pressed and the result is false, as it is while there is no answer.
bool CGameMainMenuBar::AnswerQuestion(CConfirmationWindow& question, bool no) {
    if (question.GetState() != CConfirmationWindow::kOpen) {
        return false;
    }
    CApp& app = *GetOwner();
    if (no) {
        app.PlaySystemSE2();
    }
    if (no || question.GetAnswer() == CConfirmationWindow::kNo) {
        question.Close();
        ReleasePushedButton();
        return true;
    }
    if (question.GetAnswer() == CConfirmationWindow::kYes) {
        // The window knows only Yes or No, so the button still pressed tells which question was
        // answered. With neither of the two pressed, nothing happens.
        const int pushed = GetPushedIndex();
        if (pushed == kTitleButton) {
            app.JumpScene(kTitleScene, kFadeTransition, kLeaveFrames);
        } else if (pushed == kExitButton) {
            app.JumpScene(kExitScene, kFadeTransition, kLeaveFrames);
        }
    }
    return false;
}

int32_t CGameMainMenuBar::_AspectOffset() {
    // The layout is 720 lines high, and 960 when the entry is 1; the bar's parts move down by the
    // difference.
    return GetOwner()->GetConfigData().GetConfigData(kAspectEntry) == 1 ? 240 : 0;
}

void CGameMainMenuBar::_PlaceButtons(int32_t offset) {
    const float s = MenuBarScale(*GetOwner());
    const int32_t a = _AspectOffset();
    for (int i = 0; i < kButtonCount; ++i) {
        PlaceMenuBarButton(&m_Buttons[i],
                           static_cast<int>(static_cast<float>(kButtonX + kButtonSpacing * i) * s),
                           static_cast<int>(static_cast<float>(a + kButtonY) * s) - offset, s);
    }
}

// Buttons 0, 1 and 4 call a scene at once. Buttons 5 and 6 only open a question, and leaving the
// story waits for AnswerQuestion.
void CGameMainMenuBar::_Act(int i) {
    QuonGameSDK4th::GameBase::CSceneTaskControl* scenes = GetOwner()->GetSceneTaskControl();
    int kind = -1;
    switch (i) {
    case 0:
        kind = kMenuBarSaveScene;
        break;
    case 1:
        kind = kMenuBarLoadScene;
        break;
    case 4:
        kind = kMenuBarConfigScene;
        break;
    case 5:
        m_ConfirmationWindow->Open(kTitleQuestion);
        return;
    case 6:
        m_ConfirmationWindow->Open(kQuitQuestion);
        return;
    default:
        return;
    }
    // Only the scene calls need the task control, so the questions above open even without one.
    if (scenes != nullptr) {
        scenes->CallFastScene(kind);
        scenes->SetTransition(kFadeTransition, kCallFrames);
    }
}
