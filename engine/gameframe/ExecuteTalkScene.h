// The talk scene of the script frame: one of the frame's talk managers on screen, fed the player's input,
// with the message window's buttons acted on and a confirmation before the title or the end.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/gameframe/ExecuteScene.h"
#include "engine/gameframe/GameScriptMessageBox.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <memory>

namespace QuonGameSDK4th::GameLibrary {
class CTalkManager;
} // namespace QuonGameSDK4th::GameLibrary

namespace QuonGameSDK4th::GameFrameWithScript {

// The frame starts the talk script before the scene is made; the scene returns once that script has ended.
// Game thread only.
class CExecuteTalkScene : public IExecuteScene, public GameLibrary::INotifyUpdateConfig {
public:
    // Ids of the talk message window's buttons the scene acts on.
    enum MsgWinButton : int {
        kSave = 0,
        kLoad = 1,
        kBackSelection = 4,
        kAuto = 6,
        kSkip = 7,
        kHideWin = 8,
        kConfig = 9,
        kTitle = 10,
        kExit = 11,
        kLogMode = 12,
        kVoice = 13,
        kGotoSystem = 14,
        kReturnSystem = 15,
        kMsgWinButtonCount = 17,
    };
    static constexpr int kCloseSteps = 60;

    explicit CExecuteTalkScene(bool playView) : m_PlayView(playView) {}
    CExecuteTalkScene(const CExecuteTalkScene&) = delete;
    CExecuteTalkScene& operator=(const CExecuteTalkScene&) = delete;
    ~CExecuteTalkScene() override;

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override;
    void Draw2() override;
    void OnUpdateConfig(const GameLibrary::CConfigData&) override {}

    bool IsPlayView() const { return m_PlayView; }
    bool IsClosing() const { return m_Closing; }
    bool HasReturned() const { return m_Returned; }
    // Null outside Init .. OnRemove.
    CGameScript_MessageBoxTask* GetMessageBox() { return m_MessageBox.get(); }

private:
    GameLibrary::CTalkManager* _Talk();
    void _StopVoices();
    void _ReleaseTitleAndExit();
    void _Ask(int kind);
    void _TitlePath();
    void _ExitPath();
    void _MessageBoxButtons();
    void _MsgWinButtons();
    bool _BoxBusy() const { return m_MessageBox->IsVisible() || m_MessageBox->IsAnimating(); }

    bool m_PlayView;
    bool m_Returned = false;
    bool m_Listening = false;
    std::unique_ptr<CGameScript_MessageBoxTask> m_MessageBox;
    // The question the box was loaded with.
    int m_BoxKind = CGameScript_MessageBoxTask::kExit;
    bool m_Closing = false;
    Base::Math::CLinearCounter m_CloseCounter;
    Base::Graphics::Graphics3D::CTextureMulti m_Black;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
