// The system screens' menu bar: its buttons, the questions it asks and the jumps.
#include "game/app/MenuBar.h"

#include "game/app/App.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/SceneFactory.h"

namespace {

// Input flows from Update through UpdateWith into the button manager, and a pushed button reaches
// _Act, which either changes the scene or opens a question. While a question is open, _Answer
// takes over and the buttons are not scanned. The buttons do not come up by themselves, so
// SelectButton and _ReleaseQuestionButtons raise them. m_Leaving is set once a scene change has
// been asked for, and only Init clears it.
constexpr int kButtonX = 51;
constexpr int kButtonSpacing = 130;
constexpr int kButtonY = 637;
constexpr int kHintSpacing = 132;
constexpr int kHintY = 556;
constexpr int kFadeTransition = 1;
constexpr int kJumpFrames = 30;
constexpr int kLeaveFrames = 60;
constexpr int kQuitQuestion = 4;
constexpr int kTitleQuestion = 5;
constexpr int kTitleButton = 6;
constexpr int kQuitButton = 7;
constexpr int kReturnEntry = 40;
// The screen each of the first six buttons jumps to.
constexpr int kJumps[6] = {kMenuBarSaveScene,     kMenuBarLoadScene,      kMenuBarCgViewScene,
                           kMenuBarPlayViewScene, kMenuBarSoundViewScene, kMenuBarConfigScene};

} // namespace

void CMenuBar::Init() {
    CApp& app = *GetOwner();
    LoadMenuBarPicture(&m_ButtonPicture, "obj\\e002_000.bmp");
    LoadMenuBarPicture(&m_HintPicture, "obj\\e002_001.bmp");
    const float s = MenuBarScale(app);
    for (int i = 0; i < kButtonCount; ++i) {
        // The button is created before it is placed, because placing asks it for its size.
        // Positions are scaled and then cut to whole pixels: at a width of 1920, button 2 has x =
        // (51 + 260) * 1.5 = 466.5, which becomes 466.
        CreateMenuBarButton(&m_Buttons[i], &m_ButtonPicture, kButtonCount, i);
        PlaceMenuBarButton(&m_Buttons[i],
                           static_cast<int>(static_cast<float>(kButtonX + kButtonSpacing * i) * s),
                           static_cast<int>(static_cast<float>(kButtonY) * s), s);
    }
    if (app.m_GameMainCount == 0) {
        m_Buttons[0].Disable();
    }
    if (app.m_PlayViewGameMainCount != 0) {
        // Load, configuration, title, quit and back stay usable during a replay.
        for (int i : {0, 2, 3, 4}) {
            m_Buttons[i].Disable();
        }
    }
    for (int i = 0; i < kButtonCount; ++i) {
        // The 2 is added after scaling, so it stays two pixels at every screen size: at a scale of
        // 1.5, hint 1 gets x = 132 * 1.5 + 2 = 200.
        SetUpMenuBarHint(&m_Hints[i], &m_HintPicture, kButtonCount, i,
                         static_cast<int>(static_cast<float>(kHintSpacing * i) * s + 2.0f),
                         static_cast<int>(static_cast<float>(kHintY) * s));
        m_Manager.AddButton(&m_Buttons[i], &m_Hints[i]);
    }
    m_Manager.SetOwner(&app);
    m_Manager.ShowNow();
    m_Leaving = false;
}

void CMenuBar::Update() {
    UpdateWith(ReadMenuBarInput(*GetOwner()));
}

void CMenuBar::UpdateWith(const MenuBarInput& input) {
    CApp& app = *GetOwner();
    if (app.IsTransition()) {
        return;
    }
    if (m_ConfirmationWindow->GetState() == CConfirmationWindow::kClosed) {
        m_Manager.UpdateInput(input.ok, input.x, input.y);
    } else {
        // Unless the window is fully closed, the manager gets no OK and a pointer far off the
        // screen, so no button behind the question reacts. Its Update still runs.
        m_Manager.UpdateInput(false, -9999, -9999);
    }
    m_Manager.Update();
    if (m_ConfirmationWindow->GetState() == CConfirmationWindow::kOpen) {
        _Answer(input);
        return;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        if (MenuBarButtonSounds(app, m_Buttons[i])) {
            _Act(i);
        }
    }
}

void CMenuBar::Release() {
    // The manager was given pointers to the buttons and hints, so it lets go of them first. The
    // two pictures go last because the buttons and hints were set up from them.
    m_Manager.Clear();
    for (int i = 0; i < kButtonCount; ++i) {
        m_Buttons[i].Release();
        m_Hints[i].ReleaseTexture();
    }
    m_ButtonPicture.Release();
    m_HintPicture.Release();
}

void CMenuBar::SelectButton(int i) {
    for (QuonGameSDK4th::GameBase::CButton& button : m_Buttons) {
        button.PushUp();
    }
    // The loop above has just raised the save button as well, so it has to be disabled again.
    if (GetOwner()->m_GameMainCount == 0) {
        m_Buttons[0].Disable();
    }
    m_Buttons[i].PushDown();
}

// Buttons 0 to 5 index kJumps, 6 and 7 ask a question, and 8 returns to the calling screen. Asking
// does not set m_Leaving, since the answer may still be no.
void CMenuBar::_Act(int i) {
    CApp& app = *GetOwner();
    if (i < 6) {
        app.JumpScene(kJumps[i], kFadeTransition, kJumpFrames);
        m_Leaving = true;
        SelectButton(i);
    } else if (i == kTitleButton) {
        m_ConfirmationWindow->Open(kTitleQuestion);
    } else if (i == kQuitButton) {
        m_ConfirmationWindow->Open(kQuitQuestion);
    } else {
        app.ReturnScene();
        m_Leaving = true;
        // The screen that called the bar's screen learns that it came back from it.
        const int32_t from = app.GetConfigData().GetConfigData(kReturnEntry);
        // 1 becomes 3 and 2 becomes 4. Other values stay, so a 3 that is already marked is not
        // raised again.
        if (from == 1 || from == 2) {
            app.GetConfigData().SetConfigData(kReturnEntry, from + 2);
        }
    }
}

void CMenuBar::_Answer(const MenuBarInput& input) {
    CApp& app = *GetOwner();
    const int32_t answer = m_ConfirmationWindow->GetAnswer();
    // The no key is tested first and so wins over a yes given in the same frame. Its sound is
    // played here, while the window's own no answer plays none in this method.
    if (input.no) {
        app.PlaySystemSE2();
        m_ConfirmationWindow->Close();
        _ReleaseQuestionButtons();
    } else if (answer == CConfirmationWindow::kNo) {
        m_ConfirmationWindow->Close();
        _ReleaseQuestionButtons();
    } else if (answer == CConfirmationWindow::kYes) {
        const int kind = m_ConfirmationWindow->GetKind();
        if (kind == kQuitQuestion) {
            app.JumpScene(CSceneFactory::kJumpToExitScene, kFadeTransition, kLeaveFrames);
        } else if (kind == kTitleQuestion) {
            app.JumpScene(CSceneFactory::kJumpToTitleScene, kFadeTransition, kLeaveFrames);
        }
        // A yes leaves the window open. The transition check in UpdateWith keeps the same answer
        // from being acted on again while the jump is pending.
        m_Leaving = true;
    }
}

// Both buttons are raised without checking which one asked; otherwise that button would stay down
// after a no.
void CMenuBar::_ReleaseQuestionButtons() {
    m_Buttons[kTitleButton].PushUp();
    m_Buttons[kQuitButton].PushUp();
}
