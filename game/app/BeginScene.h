// The top-level scenes that hand the whole screen to the script frame.
#pragma once

#include "engine/gameframe/GameFrameWithScript.h"
#include "game/app/GameTask.h"

// The frame starts its first script without a transition, or its script-tool player when the tool started
// the game; from then on the scene only forwards to it.
class CBeginSceneBase : public IGameTask {
public:
    explicit CBeginSceneBase(CApp* owner);

    void Update() override { m_Frame.Update(); }
    void Draw() override { m_Frame.Draw(); }
    void Refresh() override { m_Frame.Refresh(); }
    void OnSuspend() override { m_Frame.OnSuspend(); }
    void OnResume() override { m_Frame.OnResume(); }
    void OnRemove() override { m_Frame.OnRemove(); }

    QuonGameSDK4th::GameFrameWithScript::CGameFrameWithScript& GetFrame() { return m_Frame; }

protected:
    // Wires the frame to the application, loads its system sounds and starts its first scene.
    void _Start();

private:
    // The frame keeps settings of its own, read from "cfg.sav" when it is built and saved when it goes. The
    // application's are saved before the frame reads them, and the frame's saved ones read back once it is
    // gone, so that neither copy undoes the other's changes.
    class CSettingsHandOver {
    public:
        explicit CSettingsHandOver(CApp* app);
        ~CSettingsHandOver();
        CSettingsHandOver(const CSettingsHandOver&) = delete;
        CSettingsHandOver& operator=(const CSettingsHandOver&) = delete;

    private:
        CApp* m_App;
    };

    // Before the frame: built first, gone last.
    CSettingsHandOver m_HandOver;
    QuonGameSDK4th::GameFrameWithScript::CGameFrameWithScript m_Frame;
};

// Kind 0: the game's own entry script, "pg\main.txt" from "scene".
class CBeginScene : public CBeginSceneBase {
public:
    explicit CBeginScene(CApp* owner) : CBeginSceneBase(owner) {}
    void Init() override;
};

// Kind 1: the frame's own first script.
class CBeginScriptScene : public CBeginSceneBase {
public:
    explicit CBeginScriptScene(CApp* owner) : CBeginSceneBase(owner) {}
    void Init() override;
};
