// Everything the player reads in a talk scene: the message window with its buttons, the speaker's name and
// the text, the wait mark, the voice and the message log screen, driven by one-frame requests.
#pragma once

#include "engine/base/appframe/InitializerScript.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Task.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"
#include "engine/gamelibrary/talk/TalkMsgLogTask.h"
#include "engine/gamelibrary/talk/TalkMsgTask.h"
#include "engine/gamelibrary/talk/TalkMsgWaitMarkTask.h"
#include "engine/gamelibrary/talk/TalkMsgWinTask.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

class CTalkManager;

class CTalkMessageManager : public GameBase::ITask, public Base::Template::mediator<CTalkManager> {
public:
    static constexpr int kButtonIdCount = 100;
    enum WindowRequest {
        kWindowNone = 0,
        kWindowShow = 1,
        kWindowShowNow = 2,
        kWindowHide = 3,
        kWindowHideNow = 4
    };
    enum TextRequest { kTextNone = 0, kTextShow = 1, kTextShowNow = 2, kTextErase = 3, kTextEraseNow = 4 };

    // Reads the message-window settings of "cfg\init.ini" and the button declaration file; the play-view
    // manager takes the play-view plate keys and declaration file.
    CTalkMessageManager(CConfigData& config, bool playView);
    ~CTalkMessageManager() override;
    CTalkMessageManager(const CTalkMessageManager&) = delete;
    CTalkMessageManager& operator=(const CTalkMessageManager&) = delete;

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override;

    // Whether the talk manager that owns this manager is skipping; a manager without owner is not.
    bool IsOwnerSkipping() const;

    // Mode 1 (scene replay) or the play-view flag take the play-view declaration file. Ids the file does not
    // declare keep their slot.
    void ReloadWindowLayout(int mode);

    void ShowWindow();
    void ShowWindowNow();
    void HideWindowNow();
    bool IsWindowVisible() const;
    bool IsWindowMoving() const;
    bool IsWindowShowing() const;
    std::string GetPhaseWindowName() const { return m_pWinTask->GetPhaseWindowName(); }

    void SetMessage(const MSG_INFO& info);
    void ShowMessageNow();
    void EraseMessage();
    bool IsMessageVisible();
    bool IsMessageShowing();
    bool IsMessageHiding();
    void SetShowDelay(int frames);
    void SetShowMotion(int kind, int frames);
    void StopVoice();
    bool IsVoiceBusy();

    void Reset();
    void ResetKeepLog();
    TalkMessageManagerData CaptureData() const { return m_Data; }
    void RestoreData(const TalkMessageManagerData& data);
    // While the log screen is shown the window sees no pointer; true when the window took the input.
    bool UpdateInput(bool click, int x, int y);

    // Written directly by the talk manager and the hide-window command.
    int32_t m_WindowRequest = kWindowNone;
    int32_t m_TextRequest = kTextNone;

    // Slot of the window button declared for an id, -1 when none or the id is out of range.
    int GetButtonSlot(int id) const;
    CTalkMsgTask& GetMsgTask() { return *m_pMsgTask; }
    CTalkMsgLogTask& GetLogTask() { return *m_pLogTask; }
    CTalkMsgWinTask& GetWinTask() { return *m_pWinTask; }
    CTalkMsgWaitMarkTask& GetWaitMarkTask() { return *m_pWaitMarkTask; }
    TalkMessageManagerData& GetData() { return m_Data; }
    bool IsVoiceStarted() const { return m_VoiceStarted; }
    // The current message's voice is not to be started again; a voice playing goes on.
    void MarkVoiceStopped() { m_VoiceStarted = true; }

private:
    void _ReadSettings(const Base::AppFrame::CInitializerScript& ini);
    // The scale and the 4:3 offset of the current screen.
    void _ComputeLayout(const Base::AppFrame::CInitializerScript& ini);
    int _X(int value) const;
    int _Y(int value) const;
    void _ReadDeclFile(const std::string& file);
    void _ResetCommon();
    void _StartVoice();

    CConfigData* m_pConfig;
    bool m_PlayView;
    // Destroyed in reverse: wait mark, window, log, message.
    std::unique_ptr<CTalkMsgTask> m_pMsgTask;
    std::unique_ptr<CTalkMsgLogTask> m_pLogTask;
    std::unique_ptr<CTalkMsgWinTask> m_pWinTask;
    std::unique_ptr<CTalkMsgWaitMarkTask> m_pWaitMarkTask;
    bool m_VoiceStarted = false;
    TalkMessageManagerData m_Data;
    int32_t m_ButtonSlot[kButtonIdCount];
    float m_Scale = 1.0f;
    int32_t m_Offset = 0;
};

} // namespace QuonGameSDK4th::GameLibrary
