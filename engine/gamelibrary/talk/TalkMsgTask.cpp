/*
 * Holds the message being spoken: a copy of its data, the name and body texts made from it, and
 * its voice. SetMessage fills the texts and the copy, and PlayVoice then reads the voice file,
 * volume, pan and type from that copy, so it must run before Erase or ClearNow empties it. The
 * frame and device calls are passed on to both texts.
 */
#include "engine/gamelibrary/talk/TalkMsgTask.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/gamelibrary/talk/TalkMessageManager.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

void CTalkMsgTask::SetMessage(const MSG_INFO& info) {
    m_NameText.SetText(info.m_Name);
    m_MessageText.SetText(info.m_Text);
    m_Message = info;
}

// The body text may still be hiding after this, so Update and Draw must go on. A playing voice is
// not stopped here; that is left to StopVoiceOnErase.
void CTalkMsgTask::Erase() {
    m_Message.Clear();
    m_NameText.HideNow();
    m_MessageText.Hide();
}

void CTalkMsgTask::ClearNow() {
    m_Message.Clear();
    m_NameText.HideNow();
    m_MessageText.HideNow();
}

int32_t CTalkMsgTask::_VoiceSwitch() const {
    // A voice type from a damaged save or script would read past the settings.
    const int64_t index = 100 + static_cast<int64_t>(m_Message.m_VoiceType);
    if (m_pConfig == nullptr || index < 0 || index >= CConfigData::kConfigCount) {
        return 0;
    }
    return m_pConfig->GetConfigData(static_cast<int>(index));
}

bool CTalkMsgTask::HasVoice() const {
    return m_pConfig != nullptr && !m_Message.m_VoiceFileName.empty() && m_pConfig->GetConfigData(24) != 0 &&
           _VoiceSwitch() != 0;
}

void CTalkMsgTask::PlayVoice() {
    // HasVoice also proves that m_pConfig is set, which the volume below relies on. The owner may
    // be null, and then nothing counts as skipping.
    if (!HasVoice() || (GetOwner() != nullptr && GetOwner()->IsOwnerSkipping())) {
        return;
    }
    if (!m_Voice.Load(m_Message.m_VoiceFileName)) {
        // A voice that fails to load is skipped silently unless the debug window is open.
        if (Base::Auxiliary::CDebugWindow::GetInstance()->IsShown()) {
            Base::Auxiliary::ErrorPrint("%s", m_Message.m_VoiceFileName.c_str());
        }
        return;
    }
    // A damaged save may hold any volume and pan; the levels are clamped before they become integers.
    const double level = static_cast<double>(m_Message.m_VoiceVolume) * m_pConfig->GetSoundVolume(3) *
                         static_cast<double>(_VoiceSwitch()) * 10.0;
    // The switch value scales the volume too, so a larger one is louder until the clamp.
    m_Voice.SetVolumeLevel(static_cast<int32_t>(std::clamp(level, -1000.0, 1000.0)));
    m_Voice.SetPanLevel(static_cast<int32_t>(
        std::clamp(static_cast<int64_t>(m_Message.m_VoicePan) * 10, int64_t{-1000}, int64_t{1000})));
    m_Voice.Play(false, 0.0);
}

void CTalkMsgTask::StopVoiceOnErase() {
    // Without settings the voice plays on.
    if (m_pConfig != nullptr && (m_pConfig->GetConfigData(13) != 0 || m_pConfig->GetConfigData(14) != 0)) {
        m_Voice.Stop();
    }
}

void CTalkMsgTask::Update() {
    m_NameText.Update();
    m_MessageText.Update();
}

void CTalkMsgTask::Draw() {
    m_NameText.Draw();
    m_MessageText.Draw();
}

void CTalkMsgTask::Refresh() {
    m_NameText.Refresh();
    m_MessageText.Refresh();
}

void CTalkMsgTask::OnSuspend() {
    m_NameText.OnSuspend();
    m_MessageText.OnSuspend();
}

void CTalkMsgTask::OnResume() {
    m_NameText.OnResume();
    m_MessageText.OnResume();
}

} // namespace QuonGameSDK4th::GameLibrary
