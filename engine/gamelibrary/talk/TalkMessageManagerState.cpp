// Reset, and the working record a save captures and a load restores.
#include "engine/gamelibrary/talk/TalkMessageManager.h"

namespace QuonGameSDK4th::GameLibrary {

// Unlike ResetKeepLog, this also empties the log task's own list.
void CTalkMessageManager::Reset() {
    m_pLogTask->ClearLog();
    _ResetCommon();
    m_Data.Clear();
}

void CTalkMessageManager::ResetKeepLog() {
    _ResetCommon();
    // The record's log is the saved copy of the log task's list, which stays.
    std::deque<MSG_INFO> log = std::move(m_Data.m_Log);
    // Clear is why the log is moved out first and put back after.
    m_Data.Clear();
    m_Data.m_Log = std::move(log);
}

void CTalkMessageManager::_ResetCommon() {
    m_pMsgTask->ClearNow();
    m_pWinTask->HideNow();
    m_pLogTask->Close();
    m_pWaitMarkTask->SetActive(false);
    m_pMsgTask->GetVoice().Stop();
    // Close leaves a replayed voice running, so ResetKeepLog depends on this call; in Reset,
    // ClearLog has already stopped it.
    m_pLogTask->StopReplayVoice();
    m_WindowRequest = kWindowNone;
    m_TextRequest = kTextNone;
    m_VoiceStarted = false;
}

void CTalkMessageManager::RestoreData(const TalkMessageManagerData& data) {
    // Must come first, and data must not be m_Data itself, since the record is cleared here before
    // data is read.
    Reset();
    if (data.m_WindowShow) {
        ShowWindowNow();
    }
    GameBase::CStringTexture& text = m_pMsgTask->GetMessageText();
    text.SetShowDelay(data.m_ShowDelay);
    text.SetHideDelay(data.m_HideDelay);
    text.SetShowMotionKind(data.m_ShowMotionKind);
    text.SetShowMotionTime(data.m_ShowMotionTime);
    text.SetHideMotionKind(data.m_HideMotionKind);
    text.SetHideMotionTime(data.m_HideMotionTime);
    m_Data.m_ShowDelay = data.m_ShowDelay;
    m_Data.m_HideDelay = data.m_HideDelay;
    m_Data.m_ShowMotionKind = data.m_ShowMotionKind;
    m_Data.m_ShowMotionTime = data.m_ShowMotionTime;
    m_Data.m_HideMotionKind = data.m_HideMotionKind;
    m_Data.m_HideMotionTime = data.m_HideMotionTime;
    // Set before the log is refilled below, because AddMessage trims to the capacity in force at
    // that moment.
    m_pLogTask->SetCapacity(data.m_LogCapacity);
    m_Data.m_LogCapacity = data.m_LogCapacity;

    SetMessage(data.m_Message);
    if (data.m_TextShowAll) {
        ShowMessageNow();
    }
    // A restored message never speaks again.
    m_VoiceStarted = true;
    // AddMessage puts each entry at the front, so walking from the back keeps the order: a record
    // of C, B, A is added as A, B, C and ends as C, B, A.
    for (auto it = data.m_Log.rbegin(); it != data.m_Log.rend(); ++it) {
        m_pLogTask->AddMessage(*it);
        m_Data.PushLog(*it);
    }
}

} // namespace QuonGameSDK4th::GameLibrary
