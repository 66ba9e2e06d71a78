// The story's talk screen.
#include "game/story/GameTalkScene.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/appframe/Window.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/MenuBarParts.h"
#include "game/app/TemporaryData.h"
#include "platform/window/Constants.h"

using namespace QuonGameSDK4th;
using Base::AppFrame::CAppManager;
using GameLibrary::CGameData;
using GameLibrary::CTalkManager;

namespace {

constexpr uint32_t kBlack = 0xFF000000;
// Goes in for both pointer coordinates, together with false button flags, when the question or the
// talk must get no input this frame: (-9999, -9999) lies far off the top left of the screen.
constexpr int kOutside = -9999;
constexpr int kLinearFilter = 2;
constexpr int kStartLockFrames = 30;
constexpr int kLogLockMs = 10;
// Configuration entries and global integers of the settings.
constexpr int kCancelAction = 8;
// Works as a flag shared through the settings: the Yes to the title question sets it to 1, and
// Update does not end a section while it is nonzero. Leaving a replay and _EndSection put it back
// to 0.
constexpr int kStopAfterLeaving = 14;
constexpr int kFlickerEntry = 55;
constexpr int kLightScene = 46;
// What the cancel shortcut opens, by entry 8.
constexpr int kCancelConfig = 1;
constexpr int kCancelSave = 3;
constexpr int kCancelLoad = 4;
// Top-level kinds.
constexpr int kLoadScene = 7;
constexpr int kSaveScene = 8;
constexpr int kConfigScene = 13;
constexpr int kExitScene = 21;
constexpr int kTitleScene = 22;
constexpr int kCallFrames = 30;
constexpr int kLeaveFrames = 60;
constexpr int kFadeTransition = 1;
// The questions.
constexpr int kExitQuestion = 4;
constexpr int kTitleQuestion = 5;
constexpr int kPointerSound = 2;
constexpr int kHideSound = 0;
constexpr int kBlurEndFrames = 30;
constexpr int kStoppedSoundKinds[] = {1, 2, 0, 4};

} // namespace

CGameTalkScene::CGameTalkScene(bool playView) : m_PlayView(playView) {}

// The hook and the listener list were handed this object itself, so it has to be taken out of both
// before it goes. m_Listening is set only by Init, so a scene that was never started leaves the
// hook alone.
CGameTalkScene::~CGameTalkScene() {
    if (m_Listening) {
        CAppManager::RemoveWinMsgHook(this);
    }
    // _App follows both owner links without a test, so they are tested here first. If the
    // application holds a replay manager as well as its main one, the main talk's window is made
    // visible again, since _HideWindow may have hidden it.
    if (GetOwner() != nullptr && GetOwner()->GetOwner() != nullptr) {
        CApp& app = _App();
        if (app.GetPlayViewTalkManager() != nullptr && app.GetTalkManager() != nullptr) {
            app.GetTalkManager()->m_WindowVisible = true;
        }
    }
    m_Confirmation.reset();
    CChangeWindowManager::GetInstance()->RemoveListener(this);
}

// Needs both owner links to be set. The destructor and OnWinMsg can run without them and test them
// before coming here.
CApp& CGameTalkScene::_App() {
    return *GetOwner()->GetOwner();
}

// May return null, which Update, the drawing and the suspend calls test for. The button, toggle,
// voice and section helpers dereference the result at once, so call them only where the manager is
// known to exist, as Update does after its own test.
CTalkManager* CGameTalkScene::_Talk() {
    CApp& app = _App();
    return m_PlayView ? app.GetPlayViewTalkManager() : app.GetTalkManager();
}

// The input locks and the message hook belong here and not in _Load, because OnAfterChange runs
// _Load again on the same scene and must not repeat them.
void CGameTalkScene::Init() {
    CApp& app = _App();
    app.GetMouse().LockFrame(kStartLockFrames);
    app.GetKeyboard().LockFrame(kStartLockFrames);
    CAppManager::AddWinMsgHook(this);
    m_Listening = true;
    _Load();
}

// Shared by Init and OnAfterChange. The question window is built anew each time, because
// OnBeforeChange destroys it.
void CGameTalkScene::_Load() {
    CApp& app = _App();
    CChangeWindowManager::GetInstance()->AddListener(this);
    m_Confirmation = std::make_unique<CConfirmationWindow>(&app);
    CGameData& data = app.GetGameData();
    CTalkManager* main = app.GetTalkManager();
    // Layout 1 goes to the main manager's message window, even when this scene plays the replay's.
    // The Yes to the title question loads layout 0 again.
    if (main != nullptr && data.GetLocalSenarioData(CGameMainScene::kSenPlayView) == 1) {
        main->GetMessageManager()->ReloadWindowLayout(1);
    }
    if (main != nullptr && !m_PlayView) {
        main->PushUpMsgWinButton(kTitle);
    }
    if (CTalkManager* talk = _Talk()) {
        talk->PushUpMsgWinButton(kExit);
        talk->Init();
        // With the input lock set the talk starts in auto mode. In Update the same value withholds
        // input from the question window and turns off the cancel shortcut.
        if (data.GetLocalSenarioData(kInputLock) != 0) {
            talk->SetAutoMode(true);
        }
    }
    m_LeaveReplay = false;
    LoadLightInfo(&m_Light.GetPatterns(), app.GetConfigData(), &app.GetSoundEffect());
    m_Light.Reset(255);
    // Fully lit until the first light step moves the lamp.
    m_Light.GetLamp().Set(255, 255, 0);
}

// Runs one frame in a fixed order: a pending replay exit, the question, the lamp, the talk, the
// buttons, the toggles and last the section end. The question comes before the talk so that a Yes
// can keep the talk from advancing in the same frame. Nothing runs while the story is in
// transition or once m_Leaving is set.
void CGameTalkScene::Update() {
    CGameMainScene* story = GetOwner();
    if (story->IsTransition() || m_Leaving) {
        return;
    }
    CApp& app = _App();
    CTalkManager* talk = _Talk();
    if (talk == nullptr || m_Confirmation == nullptr) {
        return;
    }
    CGameData& data = app.GetGameData();
    const bool inputAllowed = data.GetLocalSenarioData(kInputLock) == 0;
    if (m_PlayView) {
        for (int id : {kSave, kLoad, kConfig}) {
            talk->DisableMsgWinButton(id);
        }
    }
    // The exit button of a replay only raises this flag. The switch back happens at the start of a
    // later Update, before the talk gets any input, and the frame ends there. Both talk and story
    // were fetched above, so the calls after LeavePlayView still go to the manager the frame began
    // with.
    if (m_LeaveReplay) {
        story->LeavePlayView();
        _StopVoiceAndSound();
        talk->GetCommentManager()->ClearComments();
        app.GetConfigData().SetConfigData(kStopAfterLeaving, 0);
        talk->PushDownMsgWinButton(kExit);
        m_LeaveReplay = false;
        return;
    }

    // Read once, before the question is updated. A Yes may start a jump after this point, so
    // answeredYes is carried separately and the section end at the bottom asks the application
    // again.
    const bool pending = app.IsTransition();
    if (pending || m_Confirmation->GetState() != CConfirmationWindow::kClosed) {
        talk->m_InputBlocked = true;
    }
    const auto [ok, no, x, y] = ReadMenuBarInput(app);
    const bool answeredYes = _UpdateConfirmation(pending, inputAllowed, ok, no, x, y);

    _UpdateLight();

    // Taken after the question's own update, so it reflects what that did this frame. Unless the
    // question is closed, the talk's input is still updated, but with no button and the pointer
    // outside.
    const bool questionIdle = m_Confirmation->GetState() == CConfirmationWindow::kClosed;
    const bool consumed =
        questionIdle ? talk->UpdateInput(ok, no, x, y) : talk->UpdateInput(false, false, kOutside, kOutside);

    // A log opened over a hidden window with no message shows the window under it.
    GameLibrary::CTalkMessageManager& messages = *talk->GetMessageManager();
    if (talk->IsLogOpen() && !messages.IsMessageVisible() && messages.GetWinTask().GetWindowState() == 0) {
        messages.ShowWindowNow();
    }

    if (!answeredYes) {
        talk->Update();
        talk->UpdateMsgWinButtons();
    }

    // Cancel reaches the shortcut only if the talk did not use it, no scene change was pending
    // when the frame began, the question is closed and the input lock is off.
    if (!consumed && !pending && questionIdle && no && inputAllowed) {
        _CancelShortcut();
    }
    // Covers every id from 0 to 16, including 2 to 5, 14 and 15, which the scene's own list does
    // not name.
    for (int id = 0; id < kMsgWinButtonCount; ++id) {
        if (talk->IsIntersectFirstMsgWinButton(id)) {
            app.GetSystemSound(kPointerSound)->Play(false, 0.0);
        }
    }
    // True comes back only for the title and exit buttons. Stopping here keeps the section from
    // ending in the same frame in which a question opens or the scene is left.
    if (_ActOnButtons()) {
        return;
    }
    _ActOnToggles();

    // The script's end flag may stay set over many frames, so m_SectionEndHandled limits this to
    // once. Nothing in this class clears it again: one scene object ends one section. An open
    // question or a nonzero entry 14 holds the end back.
    if (talk->m_ScriptEnded && !app.IsTransition() && !m_SectionEndHandled && !answeredYes &&
        m_Confirmation->GetState() == CConfirmationWindow::kClosed &&
        app.GetConfigData().GetConfigData(kStopAfterLeaving) == 0) {
        _EndSection();
    }
}

// Feeds and advances the question, then acts on its answer. Yes starts the jump that fits the
// question's kind and returns true; No or the cancel button closes the question and returns false,
// and so does a frame without an answer.
bool CGameTalkScene::_UpdateConfirmation(bool pending, bool inputAllowed, bool ok, bool no, int x, int y) {
    CApp& app = _App();
    CConfirmationWindow& question = *m_Confirmation;
    // Without permission to take input the question still gets its Update, so its animation goes
    // on, but it sees no click.
    if (!pending && inputAllowed) {
        question.UpdateInput(ok, x, y);
    } else {
        question.UpdateInput(false, kOutside, kOutside);
    }
    question.Update();
    // An answer counts only when the question is fully open, at rest and no scene change was
    // pending. Otherwise it is left for a later frame.
    if (question.GetState() != CConfirmationWindow::kOpen || question.IsAnimating() || pending) {
        return false;
    }
    const int32_t answer = question.GetAnswer();
    if (answer == CConfirmationWindow::kYes && question.GetKind() == kTitleQuestion) {
        // Set before the jump so that Update will not take an ended script as the cue for the next
        // section while the scene is on its way to the title.
        app.GetConfigData().SetConfigData(kStopAfterLeaving, 1);
        if (m_PlayView) {
            // From here on Update returns at once and Draw leaves out the talk, so only the black
            // frame and the question are drawn.
            m_Leaving = true;
            GetOwner()->RestoreAfterPlayView();
        }
        app.JumpScene(kTitleScene, kFadeTransition, kLeaveFrames);
        _ReleaseTitleAndExit();
        if (CTalkManager* main = app.GetTalkManager()) {
            main->GetMessageManager()->ReloadWindowLayout(0);
        }
        return true;
    }
    if (answer == CConfirmationWindow::kYes && question.GetKind() == kExitQuestion) {
        app.JumpScene(kExitScene, kFadeTransition, kLeaveFrames);
        _ReleaseTitleAndExit();
        return true;
    }
    if (answer == CConfirmationWindow::kNo) {
        question.Close();
        // Cancel has the same effect as No, except that this function plays a sound for cancel and
        // none for No.
        _ReleaseTitleAndExit();
    } else if (no) {
        app.PlaySystemSE2();
        question.Close();
        _ReleaseTitleAndExit();
    }
    return false;
}

// Needs both entry 55 and global integer 46 to be nonzero; otherwise the lamp stands still and the
// layers keep their last alpha. The lamp is stepped first and its value then goes unchanged to all
// seven lit layers as their alpha. The main manager's pictures are used, even in a replay.
void CGameTalkScene::_UpdateLight() {
    CApp& app = _App();
    if (app.GetConfigData().GetConfigData(kFlickerEntry) == 0 ||
        app.GetConfigData().GetGlobalData(kLightScene) == 0) {
        return;
    }
    m_Light.Update(&app.GetSoundEffect());
    if (CTalkManager* main = app.GetTalkManager()) {
        for (int32_t layer : kLitLayers) {
            main->GetCgImageManager()->SetAlpha(layer, m_Light.GetLamp().GetValue());
        }
    }
}

// Entry 8 picks the screen: 1 opens the settings (13), 3 save (8) and 4 load (7). Any other value
// returns before the voices are stopped or the window hidden, and so does a replay.
void CGameTalkScene::_CancelShortcut() {
    int kind = 0;
    switch (_App().GetConfigData().GetConfigData(kCancelAction)) {
    case kCancelConfig:
        kind = kConfigScene;
        break;
    case kCancelSave:
        kind = kSaveScene;
        break;
    case kCancelLoad:
        kind = kLoadScene;
        break;
    default:
        return;
    }
    if (m_PlayView) {
        return;
    }
    _StopVoiceAndSound();
    _HideWindow();
    _App().CallScene(kind, kCallFrames);
}

// One chain of alternatives, so at most one button acts per frame and an earlier branch wins.
// Save, load and config return false although they call another screen, so the toggles are still
// looked at in that frame; only title and exit return true.
bool CGameTalkScene::_ActOnButtons() {
    CApp& app = _App();
    CTalkManager& talk = *_Talk();
    const auto callMenu = [&](int kind) {
        app.PlaySystemSE1();
        _StopVoiceAndSound();
        _HideWindow();
        app.CallScene(kind, kCallFrames);
    };
    if (talk.IsPushDownMsgWinButton(kSave)) {
        callMenu(kSaveScene);
    } else if (talk.IsPushDownMsgWinButton(kLoad)) {
        callMenu(kLoadScene);
    } else if (talk.IsPushDownMsgWinButton(kSkip)) {
        app.PlaySystemSE1();
        talk.SetSkipMode(true);
    } else if (talk.IsPushUpMsgWinButton(kSkip)) {
        app.PlaySystemSE2();
        talk.SetSkipMode(false);
    } else if (talk.IsPushDownMsgWinButton(kAuto)) {
        app.PlaySystemSE1();
        talk.SetAutoMode(true);
    } else if (talk.IsPushUpMsgWinButton(kAuto)) {
        app.PlaySystemSE2();
        talk.SetAutoMode(false);
    } else if (talk.IsPushDownMsgWinButton(kConfig)) {
        callMenu(kConfigScene);
    } else if (talk.IsPushDownMsgWinButton(kTitle)) {
        app.PlaySystemSE1();
        _StopVoiceAndSound();
        _HideWindow();
        m_Confirmation->Open(kTitleQuestion);
        return true;
    } else if (talk.IsPushDownMsgWinButton(kExit)) {
        app.PlaySystemSE1();
        // Exit has three outcomes. A replay is left by a later Update through m_LeaveReplay, a
        // first pass with kSenPlayView at 1 ends the chapter without asking, and otherwise the
        // exit question opens.
        if (m_PlayView) {
            m_LeaveReplay = true;
            _HideWindow();
        } else if (app.GetGameData().GetLocalSenarioData(CGameMainScene::kSenPlayView) == 1) {
            // The interrogation follows: the section ends without a question.
            talk.ResetKeepLog();
            // Written before UpdateStep, as in _EndSection, so that the step already finds the
            // chapter marked as ended. Keep this order.
            app.GetGameData().SetChapterEnd(true);
            GetOwner()->UpdateStep();
        } else {
            _StopVoiceAndSound();
            _HideWindow();
            m_Confirmation->Open(kExitQuestion);
        }
        return true;
    }
    return false;
}

// Unlike the buttons above, these are separate tests, so the window, log, voice and comment
// buttons can each act in the same frame.
void CGameTalkScene::_ActOnToggles() {
    CApp& app = _App();
    CTalkManager& talk = *_Talk();
    if (talk.IsPushDownMsgWinButton(kHideWin)) {
        app.GetSystemSound(kHideSound)->Play(false, 0.0);
        talk.PushDownMsgWinButton(kHideWin);
    } else if (talk.IsPushUpMsgWinButton(kHideWin)) {
        talk.HideMsgWindowByPlayer();
    }
    // The log is drawn by the message manager: the window stays for it to show.
    if (talk.IsPushDownMsgWinButton(kLogMode) && !talk.IsLogOpen()) {
        app.PlaySystemSE1();
        _StopVoiceAndSound();
        talk.OpenLog();
        talk.PushDownMsgWinButton(kLogMode);
        // This lock is counted in time, 10 ms, while the one in Init is counted in frames.
        app.GetMouse().LockTime(kLogLockMs);
        app.GetKeyboard().LockTime(kLogLockMs);
    }
    if (talk.IsPushDownMsgWinButton(kVoice)) {
        talk.PushDownMsgWinButton(kVoice);
        // Multi voices stop in either case, but the message's voice is replayed only while the log
        // is closed.
        talk.StopMultiVoice();
        if (!talk.IsLogOpen()) {
            talk.ReplayMessageVoice();
        }
    }
    if (talk.IsPushDownMsgWinButton(kComment)) {
        app.GetGameData().SetLocalSenarioData(GameLibrary::CCommentManager::kHideSwitch, 1);
    } else if (talk.IsPushUpMsgWinButton(kComment)) {
        app.GetGameData().SetLocalSenarioData(GameLibrary::CCommentManager::kHideSwitch, 0);
    }
}

// Sections count from 0. With three sections, section 1 gives 2 < 3 and 2 is stored; section 2
// gives 3 < 3, which fails, so the number stays at 2 and the chapter is marked as ended. The data
// must be written before UpdateStep so that it works from the new state.
void CGameTalkScene::_EndSection() {
    CApp& app = _App();
    CTalkManager& talk = *_Talk();
    CGameData& data = app.GetGameData();
    talk.GetCgImageManager()->EndMotionBlur(kBlurEndFrames);
    const int32_t section = data.GetLocalSenarioData(CGameMainScene::kSection);
    if (section + 1 < data.GetSectionCount()) {
        data.SetLocalSenarioData(CGameMainScene::kSection, section + 1);
    } else {
        data.SetChapterEnd(true);
    }
    app.GetSoundEffect().Stop();
    talk.GetCommentManager()->Reset();
    GetOwner()->UpdateStep();
    // Update calls this function only while entry 14 is 0, so a nonzero value here was set during
    // the calls above. In that case the voices and the listed sound kinds are stopped as well, and
    // the entry is cleared.
    if (app.GetConfigData().GetConfigData(kStopAfterLeaving) != 0) {
        _StopVoiceAndSound();
        for (int kind : kStoppedSoundKinds) {
            talk.StopSoundsOfKind(kind, 0);
        }
        app.GetSoundEffect().Stop();
        app.GetConfigData().SetConfigData(kStopAfterLeaving, 0);
    }
    m_SectionEndHandled = true;
}

// Stops the message voice and the multi voices only. Other sounds of the talk play on; _EndSection
// stops those by kind when it has to.
void CGameTalkScene::_StopVoiceAndSound() {
    CTalkManager& talk = *_Talk();
    talk.StopMessageVoice();
    talk.StopMultiVoice();
}

// Hidden by its owner, the window comes back with the next click like one the player hid.
void CGameTalkScene::_HideWindow() {
    _Talk()->m_WindowVisible = false;
}

// Both buttons go up together, whichever of them opened the question, so the callers need not tell
// the two apart.
void CGameTalkScene::_ReleaseTitleAndExit() {
    CTalkManager& talk = *_Talk();
    talk.PushUpMsgWinButton(kTitle);
    talk.PushUpMsgWinButton(kExit);
}

// The question is drawn last and so lies over the talk. It is null between OnBeforeChange and
// OnAfterChange, hence the test.
void CGameTalkScene::Draw() {
    _App().GetDrawFrame().Clear(kBlack);
    GameLibrary::SetCurrentTextureFilter(kLinearFilter, kLinearFilter);
    CTalkManager* talk = _Talk();
    if (!m_Leaving && talk != nullptr) {
        talk->Draw();
    }
    if (m_Confirmation != nullptr) {
        m_Confirmation->Draw();
    }
}

// Leaves out the question window, so an open question does not appear in the thumbnail.
void CGameTalkScene::Draw2() {
    _App().GetDrawFrame().Clear(kBlack);
    if (CTalkManager* talk = _Talk()) {
        talk->Draw2();
    }
}

void CGameTalkScene::Refresh() {
    if (CTalkManager* talk = _Talk()) {
        talk->Refresh();
    }
    if (m_Confirmation != nullptr) {
        m_Confirmation->Refresh();
    }
}

void CGameTalkScene::OnSuspend() {
    if (CTalkManager* talk = _Talk()) {
        talk->OnSuspend();
    }
    if (m_Confirmation != nullptr) {
        m_Confirmation->OnSuspend();
    }
}

void CGameTalkScene::OnResume() {
    if (CTalkManager* talk = _Talk()) {
        talk->OnResume();
    }
    if (m_Confirmation != nullptr) {
        m_Confirmation->OnResume();
    }
}

// An open question does not survive the change: it is destroyed here, and _Load builds a fresh one
// afterwards.
void CGameTalkScene::OnBeforeChange() {
    SaveTemporaryData(_App(), GetOwner());
    m_Confirmation.reset();
}

// The story that owns this scene, the application's current one outside a replay, takes the snapshot back.
void CGameTalkScene::OnAfterChange() {
    // _Load has to come first because it initialises the talk. The other way round, that Init
    // would run over the state just taken from the snapshot.
    _Load();
    LoadTemporaryData(_App(), GetOwner());
}

Base::LRESULT CGameTalkScene::OnWinMsg(Base::HWND, uint32_t message, Base::WPARAM wparam, Base::LPARAM) {
    CTalkManager* talk = GetOwner() != nullptr && GetOwner()->GetOwner() != nullptr ? _Talk() : nullptr;
    if (talk == nullptr) {
        return 0;
    }
    const bool minimised = message == Platform::Window::WM_SIZE && wparam == Platform::Window::SIZE_MINIMIZED;
    // WM_ACTIVATE holds the activation state in the low word of wparam and the minimised flag in
    // the high word. The whole value equals WA_INACTIVE only for a window that is not minimised;
    // the message of a minimised one goes on to the branch below.
    const bool deactivated =
        message == Platform::Window::WM_ACTIVATE && wparam == Platform::Window::WA_INACTIVE;
    if (minimised || deactivated) {
        // Minimising usually brings both a size and an activation message. The flag makes the two
        // count as one pause, matched by one resume.
        if (!m_SoundsPaused) {
            talk->GetSoundManager()->PauseAll();
            m_SoundsPaused = true;
        }
    } else if (message == Platform::Window::WM_ACTIVATE) {
        Base::AppFrame::IAppBase* base = CAppManager::GetAppBase();
        // A window can get WM_ACTIVATE while still minimised, and the sounds must stay paused
        // then. They resume with the first activation that finds it restored.
        const bool iconic = base != nullptr && base->GetWindow() != nullptr && base->GetWindow()->IsIconic();
        if (!iconic && m_SoundsPaused) {
            talk->GetSoundManager()->ResumeAll();
            m_SoundsPaused = false;
        }
    }
    return 0;
}
