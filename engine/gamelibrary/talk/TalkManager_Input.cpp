// The player's input, the waits, skip and auto: what decides when the script goes on.
#include "engine/gamelibrary/talk/TalkLayerWaits.h"
#include "engine/gamelibrary/talk/TalkManager.h"

#include <algorithm>
#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

using Base::Input::GK_NO;
using Base::Input::GK_PAGEDOWN;
using Base::Input::GK_PAGEUP;
using Base::Input::GK_SKIP;

namespace {

constexpr int kAutoSpeedSetting = 5;
constexpr int kSkipReadOnlySetting = 7;
constexpr int kCancelSetting = 8;
constexpr int kEffectSpeedSetting = 9;
constexpr int kVoiceVolumeSetting = 24;
constexpr int kVoiceOnSetting = 34;
constexpr int kSoundOnSetting = 36;
constexpr int kVoiceTypeSettings = 100;
constexpr int kWindowHiding = 3;

} // namespace

bool CTalkManager::UpdateInput(bool click, bool cancel, int x, int y) {
    auto useAll = [&]() {
        click = false;
        cancel = false;
        x = -1;
        y = -1;
    };
    if (m_WindowVisible && !IsLogOpen()) {
        if (IsSkipMode()) {
            if (cancel) {
                SetSkipMode(false);
                useAll();
            }
        } else if (IsAutoMode() && cancel) {
            SetAutoMode(false);
            useAll();
        }
        if (m_SelectionManager->UpdateInput(click, x, y)) {
            useAll();
        }
    } else if (m_SelectionManager->UpdateInput(false, -1, -1)) {
        useAll();
    }

    const bool taken = m_WindowVisible ? m_MessageManager->UpdateInput(click, x, y)
                                       : m_MessageManager->UpdateInput(false, -1, -1);
    if (taken) {
        useAll();
    }

    if (!m_WindowVisible) {
        if (click || cancel) {
            m_WindowVisible = true;
            useAll();
        }
    } else if (!IsLogOpen() && m_Config->GetConfigData(kCancelSetting) == 0 && cancel) {
        HideMsgWindowByPlayer();
    }

    if (BreakWait(click, cancel)) {
        useAll();
    }
    if (HandleAdvanceInput(click, cancel, x, y)) {
        useAll();
    }
    return !click && !cancel && x == -1 && y == -1;
}

bool CTalkManager::HandleAdvanceInput(bool click, bool cancel, int, int) {
    if (IsLogOpen() && cancel) {
        CloseLog();
        return true;
    }
    const int wheel = m_Mouse != nullptr ? m_Mouse->GetWheel() : 0;
    const bool pageUp = m_VirtualKey != nullptr && m_VirtualKey->IsPush(GK_PAGEUP);
    const bool pageDown = m_VirtualKey != nullptr && m_VirtualKey->IsPush(GK_PAGEDOWN);
    CTalkMessageManager& messages = *m_MessageManager;
    const bool windowHiding = messages.GetWinTask().GetWindowState() == kWindowHiding ||
                              messages.m_WindowRequest == CTalkMessageManager::kWindowHide ||
                              messages.m_WindowRequest == CTalkMessageManager::kWindowHideNow;
    if (messages.IsWindowVisible() && !messages.IsWindowShowing() && !windowHiding && m_WindowVisible &&
        !m_InputBlocked) {
        if (!IsLogOpen()) {
            if (pageUp || wheel < 0) {
                OpenLog();
            }
        } else if (pageDown || wheel > 0) {
            messages.GetLogTask().ScrollNewer();
            messages.GetLogTask().StopReplayVoice();
        } else if (pageUp || wheel < 0) {
            ScrollLogBack();
        }
    }
    if (IsLogOpen() || !m_WindowVisible) {
        return false;
    }

    bool wish = click || (wheel > 0 && !m_InputBlocked) || (pageDown && !m_InputBlocked) || IsSkipping();
    if (messages.IsWindowMoving()) {
        wish = false;
    }
    if (!messages.IsMessageVisible() || messages.IsMessageHiding()) {
        return false;
    }
    if (messages.IsMessageShowing()) {
        if (wish) {
            messages.ShowMessageNow();
        }
        return wish;
    }
    if (!m_InputBlocked && m_AutoWait > 0) {
        --m_AutoWait;
    }
    if (wish || IsAutoReady()) {
        messages.EraseMessage();
        messages.GetMsgTask().StopVoiceOnErase();
        messages.MarkVoiceStopped();
        return true;
    }
    return false;
}

void CTalkManager::SetWait(bool absolute, int frames, bool waitInput, bool clickEnds, bool cancelEnds,
                           bool movieEnds) {
    m_Data.m_WaitFrames = absolute ? frames : _Scaled(frames);
    m_Data.m_WaitAbsolute = absolute;
    m_Data.m_WaitInput = waitInput;
    m_Data.m_WaitClick = clickEnds;
    m_Data.m_WaitCancel = cancelEnds;
    m_Data.m_WaitMovie = movieEnds;
}

int CTalkManager::_Scaled(int frames) const {
    // In 64 bits: a long wait at a high effect speed must not wrap.
    const int64_t scaled = static_cast<int64_t>(frames) * m_Config->GetConfigData(kEffectSpeedSetting) / 100;
    return static_cast<int>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}

bool CTalkManager::IsWaiting() {
    if (m_Data.m_SlashWait) {
        auto* slash = dynamic_cast<ITalkSlashWaitLayer*>(m_CgImageManager->GetCg(kSlashLayer));
        return slash != nullptr && slash->HasSlashEffect() && !slash->IsSlashEnd();
    }
    return m_Data.m_WaitFrames > 0 || m_Data.m_WaitInput;
}

bool CTalkManager::BreakWait(bool click, bool cancel) {
    if (IsLogOpen() && !m_WindowVisible) {
        return false;
    }
    // Flags left from a wait that ran out must not take a later click.
    if (m_Data.m_WaitFrames <= 0 && !m_Data.m_WaitInput) {
        return false;
    }
    bool ends = (m_Data.m_WaitClick && click) || (m_Data.m_WaitCancel && cancel);
    if (!ends && m_Data.m_WaitMovie) {
        auto* movie = dynamic_cast<ITalkMovieWaitLayer*>(m_CgImageManager->GetCg(kMovieLayer));
        ends = movie != nullptr && movie->IsMovieFinished() && movie->IsMovieNearEnd();
    }
    if (!ends) {
        return false;
    }
    m_Data.m_WaitFrames = 0;
    m_Data.m_WaitAbsolute = false;
    m_Data.m_WaitInput = false;
    m_Data.m_WaitClick = false;
    m_Data.m_WaitCancel = false;
    m_Data.m_WaitMovie = false;
    return true;
}

bool CTalkManager::IsSkipping() {
    if (m_InputBlocked) {
        return false;
    }
    if (m_Config->GetConfigData(kSkipReadOnlySetting) == 1) {
        if (m_Data.m_ScriptName.empty()) {
            return false;
        }
        uint32_t next = m_CommandControl->GetNextKey(m_CommandControl->GetCurrentKey());
        if (next == 0) {
            next = CScriptReadChecker::kEndKey;
        }
        if (!m_Config->GetReadChecker().IsRead(next, m_Data.m_ScriptName)) {
            return false;
        }
    }
    if (IsSkipMode()) {
        return true;
    }
    if (m_VirtualKey == nullptr) {
        return false;
    }
    return m_VirtualKey->IsDown(GK_SKIP) ||
           (m_Config->GetConfigData(kCancelSetting) == 2 && m_VirtualKey->IsDown(GK_NO));
}

void CTalkManager::SetAutoWait(const std::string& text) {
    const int speed = m_Config->GetConfigData(kAutoSpeedSetting);
    m_AutoWait = speed == 100 ? 0 : (100 - speed) * static_cast<int>(text.size()) / 16 + 25;
}

bool CTalkManager::IsAutoReady() {
    if (m_InputBlocked || !IsAutoMode()) {
        return false;
    }
    CTalkMessageManager& messages = *m_MessageManager;
    if (m_AutoWait != 0 || !messages.IsMessageVisible() || messages.IsMessageShowing()) {
        return false;
    }
    if (messages.IsVoiceBusy() && m_Config->GetConfigData(kVoiceVolumeSetting) != 0) {
        const int type = m_Config->GetVoiceType(messages.GetMsgTask().GetMessage().m_VoiceFileName);
        // A voice type outside the settings has no switch, and so no audible voice to wait for.
        const int index = kVoiceTypeSettings + type;
        if (index >= 0 && index < CConfigData::kConfigCount && m_Config->GetConfigData(index) != 0) {
            return false;
        }
    }
    return true;
}

void CTalkManager::UpdateMsgWinButtons() {
    auto pushed = [this](int id, bool down) {
        if (down) {
            PushDownMsgWinButton(id);
        } else {
            PushUpMsgWinButton(id);
        }
    };
    pushed(kSkipButton, IsSkipMode());
    pushed(kAutoButton, IsAutoMode());
    if (m_MessageManager->GetLogTask().GetLogCount() == 0) {
        DisableMsgWinButton(kLogModeButton);
    } else {
        pushed(kLogModeButton, IsLogOpen());
    }
    if (HasMessageVoice() && m_Config->GetConfigData(kVoiceOnSetting) != 0 &&
        m_Config->GetConfigData(kSoundOnSetting) != 0) {
        PushUpMsgWinButton(kVoiceButton);
    } else {
        DisableMsgWinButton(kVoiceButton);
    }
    if (!m_CommentManager->IsRunning()) {
        DisableMsgWinButton(kCommentButton);
    } else {
        pushed(kCommentButton,
               m_GameData != nullptr && m_GameData->GetLocalSenarioData(CCommentManager::kHideSwitch) == 1);
    }
}

} // namespace QuonGameSDK4th::GameLibrary
