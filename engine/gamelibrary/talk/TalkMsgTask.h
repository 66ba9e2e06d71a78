// The current message of a talk script: the speaker's name and the text laid out for their show, and the
// voice.
#pragma once

#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/StringTexture.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/MsgTextStyle.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"
#include "engine/gamelibrary/talk/TalkMsgTaskBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CTalkMsgTask : public ITalkMsgTaskBase {
public:
    explicit CTalkMsgTask(CTalkMessageManager* owner = nullptr) : ITalkMsgTaskBase(owner) {}

    void SetConfigData(CConfigData* config) { m_pConfig = config; }

    void SetNameStyle(const MsgTextStyle& style) { ApplyMsgTextStyle(m_NameText, style); }
    void SetTextStyle(const MsgTextStyle& style) { ApplyMsgTextStyle(m_MessageText, style); }

    // Lays out both strings without showing them and keeps a copy of the message.
    void SetMessage(const MSG_INFO& info);
    // Clears the kept message and hides both texts at once.
    void ClearNow();
    // Clears the kept message, hides the name at once and starts the text's hide.
    void Erase();
    bool IsVisible() const { return m_MessageText.IsVisible(); }

    // A voice file, the voice volume (value 24) and the voice type's switch all set; a voice type whose
    // switch lies outside the settings counts as switched off.
    bool HasVoice() const;
    // Loads and plays the kept message's voice at its volume and pan; nothing without a voice or while the
    // owner's talk manager skips.
    void PlayVoice();
    // Stops the voice when either stop-on-erase setting (values 13, 14) is on.
    void StopVoiceOnErase();

    const MSG_INFO& GetMessage() const { return m_Message; }
    GameBase::CStringTexture& GetNameText() { return m_NameText; }
    GameBase::CStringTexture& GetMessageText() { return m_MessageText; }
    Base::Sound::CSoundEx& GetVoice() { return m_Voice; }

    void Init() override {}
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}

private:
    int32_t _VoiceSwitch() const;

    CConfigData* m_pConfig = nullptr;
    GameBase::CStringTexture m_NameText;
    GameBase::CStringTexture m_MessageText;
    MSG_INFO m_Message;
    Base::Sound::CSoundEx m_Voice;
};

} // namespace QuonGameSDK4th::GameLibrary
