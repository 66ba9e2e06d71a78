// The talk manager's frame: the managers' updates in their order, the script run when nothing holds it,
// and the draws.
#include "engine/gamelibrary/talk/TalkManager.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

constexpr int kWaitSetting = 2;
constexpr int kMessageSpeedSetting = 4;
constexpr int kVoiceOnSetting = 34;
constexpr int kSubVoiceKind = 4;
constexpr int32_t kLogFadeMs = 300;

} // namespace

void CTalkManager::Update() {
    m_MessageManager->Update();
    _UpdateMultiVoice();

    const int speed = m_Config->GetConfigData(kMessageSpeedSetting);
    if (speed > 50 && speed < 100) {
        for (int extra = (speed - 50) / 5; extra > 0; --extra) {
            m_MessageManager->GetMsgTask().Update();
        }
    }

    const bool logOpen = IsLogOpen();
    if (!logOpen) {
        m_CgImageManager->Update();
        m_SelectionManager->Update();
    }

    if (!logOpen || m_WindowVisible) {
        if (IsSkipping() || (m_Config->GetConfigData(kWaitSetting) == 0 && !m_Data.m_WaitAbsolute)) {
            m_Data.m_WaitFrames = 0;
            m_Data.m_WaitAbsolute = false;
            m_Data.m_WaitInput = false;
        }
        if (m_Data.m_WaitFrames > 0) {
            --m_Data.m_WaitFrames;
        }
    }

    if (logOpen) {
        m_SoundManager->FadeOutKind(kSubVoiceKind, kLogFadeMs);
    }

    if (m_MessageManager->IsVoiceBusy() && m_Config->GetConfigData(kVoiceOnSetting) != 0) {
        m_SoundManager->MuteSubVoicesOfType(
            m_Config->GetVoiceType(m_MessageManager->GetMsgTask().GetMessage().m_VoiceFileName));
    } else {
        m_SoundManager->UnmuteSubVoices();
    }

    if (!logOpen) {
        m_CommentManager->Update();
    }

    if (!logOpen && m_WindowVisible && !IsWaiting() && !m_MessageManager->IsMessageVisible()) {
        uint32_t key = m_Data.m_CommandKey;
        if (!m_CommandControl->Execute(key)) {
            m_ScriptEnded = true;
            _MarkRead(CScriptReadChecker::kEndKey);
            _MarkRead(m_CommandControl->GetCurrentKey());
        }
        m_Data.m_CommandKey = m_CommandControl->GetCurrentKey();
        _MarkRead(m_Data.m_CommandKey);
    }

    m_InputBlocked = false;
}

void CTalkManager::_MarkRead(uint32_t key) {
    // An idle manager has no script to keep marks for.
    if (!m_Data.m_ScriptName.empty()) {
        m_Config->GetReadChecker().Mark(m_Data.m_ScriptName, key);
    }
}

void CTalkManager::Draw() {
    m_CgImageManager->Draw();
    m_MessageManager->GetWinTask().DrawSquare();
    m_CommentManager->Draw();
    if (m_WindowVisible) {
        m_MessageManager->Draw();
    }
}

void CTalkManager::Draw2() {
    m_CgImageManager->DrawSmall();
    m_MessageManager->Draw();
}

} // namespace QuonGameSDK4th::GameLibrary
