// The one-frame requests of window and text, and their order within a frame's update and draw.
#include "engine/gamelibrary/talk/TalkMessageManager.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Collects what is asked of window and text and carries it out in Update. There is at most one
// pending request for each, which a later call may replace; the visibility and motion queries
// count pending requests along with the real state, so callers see what they asked for at once.
// Update works in a fixed order: show window, erase text, hide window, show text, then the tasks'
// own updates. A hide or a text show whose condition is not met stays pending for the next frame.
constexpr int kHidden = 0;
constexpr int kShowing = 1;
constexpr int kHiding = 3;

} // namespace

void CTalkMessageManager::ShowWindow() {
    const int state = m_pWinTask->GetWindowState();
    // A window standing or opening needs no request, and a pending kWindowShowNow is not weakened.
    if ((state == kHidden || state == kHiding) && m_WindowRequest != kWindowShowNow) {
        m_WindowRequest = kWindowShow;
    }
}

void CTalkMessageManager::ShowWindowNow() {
    const int state = m_pWinTask->GetWindowState();
    // A closing window is not touched; ShowWindow is the call that turns it round.
    if (state == kHidden || state == kShowing) {
        m_WindowRequest = kWindowShowNow;
    }
}

void CTalkMessageManager::HideWindowNow() {
    // The text must go as well: Update does not hide the window while the text is visible.
    if (m_pMsgTask->IsVisible()) {
        m_TextRequest = kTextEraseNow;
    }
    if (m_pWinTask->GetWindowState() != kHidden) {
        m_WindowRequest = kWindowHideNow;
    }
}

bool CTalkMessageManager::IsWindowVisible() const {
    return m_pWinTask->GetWindowState() != kHidden || m_WindowRequest == kWindowShow ||
           m_WindowRequest == kWindowShowNow || m_WindowRequest == kWindowHide;
}

bool CTalkMessageManager::IsWindowMoving() const {
    return m_pWinTask->IsMoving() || m_WindowRequest == kWindowShow || m_WindowRequest == kWindowHide;
}

bool CTalkMessageManager::IsWindowShowing() const {
    return m_pWinTask->GetWindowState() == kShowing || m_WindowRequest == kWindowShow;
}

void CTalkMessageManager::SetMessage(const MSG_INFO& info) {
    m_pMsgTask->SetMessage(info);
    m_Data.m_Message = info;
    m_VoiceStarted = false;
}

void CTalkMessageManager::ShowMessageNow() {
    ShowWindow();
    if (!m_pMsgTask->IsVisible() || m_pMsgTask->GetMessageText().IsShowing()) {
        m_TextRequest = kTextShowNow;
    }
}

void CTalkMessageManager::EraseMessage() {
    if (m_TextRequest != kTextEraseNow && m_pMsgTask->IsVisible() &&
        !m_pMsgTask->GetMessageText().IsHiding()) {
        m_TextRequest = kTextErase;
    }
}

bool CTalkMessageManager::IsMessageVisible() {
    return m_pMsgTask->IsVisible() || m_TextRequest == kTextShow || m_TextRequest == kTextShowNow ||
           m_TextRequest == kTextErase;
}

bool CTalkMessageManager::IsMessageShowing() {
    return m_pMsgTask->GetMessageText().IsShowing() || m_TextRequest == kTextShow;
}

bool CTalkMessageManager::IsMessageHiding() {
    return m_pMsgTask->GetMessageText().IsHiding() || m_TextRequest == kTextErase;
}

void CTalkMessageManager::SetShowDelay(int frames) {
    m_pMsgTask->GetMessageText().SetShowDelay(frames);
    m_Data.m_ShowDelay = frames;
}

void CTalkMessageManager::SetShowMotion(int kind, int frames) {
    m_pMsgTask->GetMessageText().SetShowMotionKind(kind);
    m_pMsgTask->GetMessageText().SetShowMotionTime(frames);
    m_Data.m_ShowMotionKind = kind;
    m_Data.m_ShowMotionTime = frames;
}

void CTalkMessageManager::StopVoice() {
    m_pMsgTask->GetVoice().Stop();
    m_VoiceStarted = true;
}

bool CTalkMessageManager::IsVoiceBusy() {
    // A voice still waiting for its text counts as busy, so a caller waiting for its end does not
    // go on before it has started.
    return m_pMsgTask->GetVoice().IsPlay() || (!m_VoiceStarted && m_pMsgTask->HasVoice());
}

bool CTalkMessageManager::UpdateInput(bool click, int x, int y) {
    // The buttons are still updated under the log, but with a far-off point and no click.
    const bool taken = m_pLogTask->IsShown() ? m_pWinTask->UpdateButtons(-9999, -9999, false)
                                             : m_pWinTask->UpdateButtons(x, y, click);
    m_pLogTask->UpdateInput();
    return taken;
}

void CTalkMessageManager::_StartVoice() {
    if (!m_VoiceStarted) {
        m_pMsgTask->PlayVoice();
        m_VoiceStarted = true;
    }
}

void CTalkMessageManager::Update() {
    GameBase::CStringTexture& text = m_pMsgTask->GetMessageText();
    GameBase::CStringTexture& name = m_pMsgTask->GetNameText();
    // Comes before the requests, so an erase in the same frame can still switch the mark off.
    if (text.IsVisible() && !text.IsShowing() && !m_pWaitMarkTask->IsActive()) {
        m_pWaitMarkTask->SetActive(true);
    }

    if (m_WindowRequest == kWindowShow || m_WindowRequest == kWindowShowNow) {
        if (m_WindowRequest == kWindowShow) {
            m_pWinTask->Show();
        } else {
            m_pWinTask->ShowNow();
        }
        m_WindowRequest = kWindowNone;
        m_Data.m_WindowShow = true;
    }

    // Stands before the hide: if an immediate erase leaves the text invisible, the window can go
    // in the same frame, while a gradual erase keeps the hide pending.
    if (m_TextRequest == kTextErase || m_TextRequest == kTextEraseNow) {
        m_pWaitMarkTask->SetActive(false);
        if (m_TextRequest == kTextErase) {
            m_pMsgTask->Erase();
        } else {
            m_pMsgTask->ClearNow();
        }
        m_TextRequest = kTextNone;
        m_Data.m_TextShowAll = false;
        m_pMsgTask->StopVoiceOnErase();
    }

    // The window waits for the text to be gone.
    if ((m_WindowRequest == kWindowHide || m_WindowRequest == kWindowHideNow) && !text.IsVisible()) {
        if (m_WindowRequest == kWindowHide) {
            m_pWinTask->Hide();
        } else {
            m_pWinTask->HideNow();
        }
        m_WindowRequest = kWindowNone;
        m_Data.m_WindowShow = false;
    }

    // The text waits for the window to stand.
    const int state = m_pWinTask->GetWindowState();
    // With kWindowShow and kTextShow pending on a hidden window, the window starts opening first,
    // and the text request waits over the following frames until the state leaves kShowing.
    const bool windowReady = state != kHidden && state != kShowing && m_WindowRequest != kWindowHide &&
                             m_WindowRequest != kWindowHideNow;
    if ((m_TextRequest == kTextShow || m_TextRequest == kTextShowNow) && windowReady) {
        // The name appears at once in both cases; only the message text may build up.
        name.ShowNow();
        if (m_TextRequest == kTextShow) {
            text.Show();
        } else {
            text.ShowNow();
        }
        m_TextRequest = kTextNone;
        m_Data.m_TextShowAll = true;
        _StartVoice();
    }

    m_pWinTask->Update();
    // Under the log screen the mark and the message task are not updated, though the requests
    // above have been handled all the same.
    if (!m_pLogTask->IsShown()) {
        m_pWaitMarkTask->Update();
        m_pMsgTask->Update();
    }
    m_pLogTask->Update();
}

void CTalkMessageManager::Draw() {
    const bool logShown = m_pLogTask->IsShown();
    // Decides the layer of the log: beneath the square and the window when setting 52 is not 0, on
    // top of them when it is 0.
    if (m_pConfig->GetConfigData(52) != 0) {
        m_pLogTask->Draw();
        m_pWinTask->DrawSquare();
    }
    m_pWinTask->Draw();
    if (!logShown) {
        m_pWaitMarkTask->Draw();
        m_pMsgTask->Draw();
    }
    // Drawn after the text, so the plate lies over it.
    m_pWinTask->DrawPlate();
    if (m_pConfig->GetConfigData(52) == 0) {
        m_pLogTask->Draw();
    }
}

} // namespace QuonGameSDK4th::GameLibrary
