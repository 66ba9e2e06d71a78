// The message window, the log and the window buttons as the commands and the owners use them.
#include "engine/gamelibrary/talk/TalkManager.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Turns what commands and owners ask of the window, the log and the buttons into requests on the
// message manager or calls on its tasks. Showing only sets a pending request, which the manager
// carries out in its Update, so the window state read here is still the one before the request.
// m_WindowVisible separately records whether the window is wanted. Button calls go from id to slot
// to button and have no effect when no button is declared.
constexpr int kWindowHidden = 0;
constexpr int kWindowShowing = 1;
constexpr int kWindowHiding = 3;

} // namespace

void CTalkManager::ShowMsgWindow() {
    if (IsSkipping() || !_IsScreenEffect()) {
        m_MessageManager->ShowWindowNow();
    } else {
        m_MessageManager->ShowWindow();
    }
    m_WindowVisible = true;
}

void CTalkManager::ShowMessageText() {
    CTalkMessageManager& messages = *m_MessageManager;
    if (IsSkipping() || !_IsScreenEffect()) {
        messages.ShowWindowNow();
    }
    const int state = messages.GetWinTask().GetWindowState();
    // ShowWindowNow does nothing on a closing window (state 3), so ShowWindow has to reopen it. On
    // a hidden window it leaves a pending kWindowShowNow as it is.
    if (state == kWindowHidden || state == kWindowHiding) {
        messages.ShowWindow();
    }
    // A text on screen, whole or appearing, goes on as it is.
    const bool standing = messages.GetMsgTask().IsVisible() && !messages.IsMessageHiding();
    // A pending kTextShowNow must not be turned back into the gradual kTextShow. A pending
    // kTextErase counts as hiding, so it is replaced.
    if (!standing && messages.m_TextRequest != CTalkMessageManager::kTextShowNow) {
        messages.m_TextRequest = CTalkMessageManager::kTextShow;
    }
    m_WindowVisible = true;
}

// Clears only the flag and sends no request to the manager. It is refused while the window is
// opening or has an animated show pending.
void CTalkManager::HideMsgWindowByPlayer() {
    if (m_MessageManager->IsWindowVisible() &&
        m_MessageManager->GetWinTask().GetWindowState() != kWindowShowing &&
        m_MessageManager->m_WindowRequest != CTalkMessageManager::kWindowShow) {
        m_WindowVisible = false;
    }
}

void CTalkManager::OpenLog() {
    m_MessageManager->GetLogTask().Open();
    m_MessageManager->GetMsgTask().StopVoiceOnErase();
    // Without the mark, a message whose text is still waiting to appear would start its voice
    // under the open log.
    m_MessageManager->MarkVoiceStopped();
}

void CTalkManager::CloseLog() {
    m_MessageManager->GetLogTask().Close();
    m_MessageManager->GetLogTask().StopReplayVoice();
}

void CTalkManager::ScrollLogBack() {
    m_MessageManager->GetLogTask().ScrollOlder();
    m_MessageManager->GetLogTask().StopReplayVoice();
}

void CTalkManager::StopMessageVoice() {
    m_MessageManager->GetMsgTask().StopVoiceOnErase();
    m_MessageManager->MarkVoiceStopped();
    m_MessageManager->GetLogTask().StopReplayVoice();
}

// Plays on the message task directly, so it works after MarkVoiceStopped and leaves that mark
// alone.
void CTalkManager::ReplayMessageVoice() {
    if (!IsLogOpen()) {
        m_MessageManager->GetMsgTask().PlayVoice();
    }
}

bool CTalkManager::HasMessageVoice() {
    return !IsLogOpen() && m_MessageManager->GetMsgTask().HasVoice();
}

// Does not call SetMessage: the current message and its voice stay as they are.
void CTalkManager::PushMessageLog(const MSG_INFO& info) {
    m_MessageManager->GetLogTask().AddMessage(info);
    m_MessageManager->GetData().PushLog(info);
}

void CTalkManager::SetPhaseWindow(const std::string& file, int x, int y) {
    m_MessageManager->GetWinTask().SetPhaseWindow(file, x, y);
}

GameBase::IButton* CTalkManager::_Button(int id) {
    const int slot = m_MessageManager->GetButtonSlot(id);
    return slot < 0 ? nullptr : m_MessageManager->GetWinTask().GetButton(slot);
}

bool CTalkManager::IsIntersectFirstMsgWinButton(int id) {
    GameBase::IButton* button = _Button(id);
    return button != nullptr && button->IsIntersectFirst();
}

bool CTalkManager::IsPushMsgWinButton(int id) {
    GameBase::IButton* button = _Button(id);
    return button != nullptr && button->IsPush();
}

bool CTalkManager::IsPushDownMsgWinButton(int id) {
    GameBase::IButton* button = _Button(id);
    return button != nullptr && button->IsPushDown();
}

bool CTalkManager::IsPushUpMsgWinButton(int id) {
    GameBase::IButton* button = _Button(id);
    return button != nullptr && button->IsPushUp();
}

// An id with no button also gives false, so false does not prove that the button can be pushed.
bool CTalkManager::IsDisableMsgWinButton(int id) {
    GameBase::IButton* button = _Button(id);
    return button != nullptr && button->IsDisable();
}

void CTalkManager::PushDownMsgWinButton(int id) {
    if (GameBase::IButton* button = _Button(id)) {
        button->PushDown();
    }
}

void CTalkManager::PushUpMsgWinButton(int id) {
    if (GameBase::IButton* button = _Button(id)) {
        button->PushUp();
    }
}

void CTalkManager::DisableMsgWinButton(int id) {
    if (GameBase::IButton* button = _Button(id)) {
        button->Disable();
    }
}

} // namespace QuonGameSDK4th::GameLibrary
