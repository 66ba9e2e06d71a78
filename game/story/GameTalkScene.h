// The story's talk screen: one section of a chapter played by a talk manager, with the player's input routed
// to it, the message window's buttons acted on, the title and exit questions, the lamp flicker on the
// background pictures, and the move to the next section or back to the step machine when the script ends.
#pragma once

#include "engine/base/appframe/WinMsgHook.h"
#include "game/app/ChangeWindow.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/GameMainTask.h"
#include "game/app/LightPattern.h"

#include <memory>

class CApp;

namespace QuonGameSDK4th::GameLibrary {
class CTalkManager;
} // namespace QuonGameSDK4th::GameLibrary

// Game thread only; the window-message hook runs on it too, between frames.
class CGameTalkScene : public IGameMainTask,
                       public QuonGameSDK4th::Base::AppFrame::IWinMsgHook,
                       public IChangeWindow {
public:
    // Ids of the message window's buttons the scene acts on.
    enum MsgWinButton : int {
        kSave = 0,
        kLoad = 1,
        kAuto = 6,
        kSkip = 7,
        kHideWin = 8,
        kConfig = 9,
        kTitle = 10,
        kExit = 11,
        kLogMode = 12,
        kVoice = 13,
        kComment = 16,
        kMsgWinButtonCount = 17,
    };
    // Scenario integers of the first game data.
    static constexpr int kInputLock = 2110;
    // The talk layers the lamp lights.
    static constexpr int kLitLayers[] = {101, 201, 401, 301, 601, 501, 701};

    // The play-view scene plays the replay's talk manager.
    explicit CGameTalkScene(bool playView);
    CGameTalkScene(const CGameTalkScene&) = delete;
    CGameTalkScene& operator=(const CGameTalkScene&) = delete;
    ~CGameTalkScene() override;

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}
    // The save thumbnail's pass.
    void Draw2() override;

    void OnBeforeChange() override;
    // Resumes at the snapshot's message through the story scene.
    void OnAfterChange() override;

    // Minimising or deactivating the window pauses the talk sounds; activating it again resumes them. Never
    // handles the message.
    QuonGameSDK4th::Base::LRESULT OnWinMsg(QuonGameSDK4th::Base::HWND window, uint32_t message,
                                           QuonGameSDK4th::Base::WPARAM wparam,
                                           QuonGameSDK4th::Base::LPARAM lparam) override;

    bool IsPlayView() const { return m_PlayView; }
    bool IsSectionEndHandled() const { return m_SectionEndHandled; }
    bool IsLeaving() const { return m_Leaving; }
    // Null between a window change's start and its end.
    CConfirmationWindow* GetConfirmationWindow() { return m_Confirmation.get(); }
    CLightFlicker& GetLight() { return m_Light; }

private:
    CApp& _App();
    QuonGameSDK4th::GameLibrary::CTalkManager* _Talk();
    void _Load();
    void _StopVoiceAndSound();
    void _HideWindow();
    void _ReleaseTitleAndExit();
    // True when the question was answered Yes this frame.
    bool _UpdateConfirmation(bool pending, bool inputAllowed, bool ok, bool no, int x, int y);
    void _UpdateLight();
    void _CancelShortcut();
    // True when the frame ends with the button.
    bool _ActOnButtons();
    void _ActOnToggles();
    void _EndSection();

    std::unique_ptr<CConfirmationWindow> m_Confirmation;
    bool m_PlayView;
    bool m_SectionEndHandled = false;
    bool m_SoundsPaused = false;
    bool m_LeaveReplay = false;
    bool m_Leaving = false;
    bool m_Listening = false;
    CLightFlicker m_Light;
};
