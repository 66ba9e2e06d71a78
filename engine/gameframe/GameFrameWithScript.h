// The host of the script screens: the scene queue with its scene and transition factories, scene changes by
// name recorded in the game data's scene stack, the settings and game data the screens share, the save
// thumbnail and the system sounds.
#pragma once

#include "engine/base/graphics2d/DIB.h"
#include "engine/base/graphics3d/TextureSingle.h"
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/SceneTaskControl.h"
#include "engine/gamebase/Squirrel.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gameframe/GameFrameInnerTaskFactory.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameSettings.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "engine/gamelibrary/talk/TalkManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QuonGameSDK4th::Base::AppFrame {
class IWindow;
} // namespace QuonGameSDK4th::Base::AppFrame

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
class CDirect3DDrawFrame;
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

namespace QuonGameSDK4th::Base::Input {
class IKeyboard;
class IMouse;
class CVirtualKey;
} // namespace QuonGameSDK4th::Base::Input

namespace QuonGameSDK4th::GameFrameWithScript {

// Every scene change records itself in the game data's scene stack (its top is the scene on screen), posts
// one scene command and then the transition; the queue applies both in its next Update. Game thread only.
class CGameFrameWithScript : public GameBase::ITask {
public:
    static constexpr int kSystemSoundCount = 3;
    // Local system data that selects the phase-window picture.
    static constexpr int kPhaseWinIndex = 6;

    // Reads "cfg\init.ini" (an unreadable file is logged and every setting stays empty or 0) and loads the
    // settings; no scene is queued.
    CGameFrameWithScript();
    CGameFrameWithScript(const CGameFrameWithScript&) = delete;
    CGameFrameWithScript& operator=(const CGameFrameWithScript&) = delete;
    // Saves "cfg.sav" and "read.sav" first.
    ~CGameFrameWithScript() override;

    // Set by the host before the first scene starts.
    void SetDrawFrame(Base::Graphics::Graphics3D::CDirect3DDrawFrame* drawFrame) { m_DrawFrame = drawFrame; }
    void SetWindow(Base::AppFrame::IWindow* window) { m_Window = window; }
    void SetKeyboard(Base::Input::IKeyboard* keyboard) { m_Keyboard = keyboard; }
    // Once the mouse and the game keys are both known, the two talk managers are made (once) and shown the
    // phase window.
    void SetMouse(Base::Input::IMouse* mouse);
    void SetVirtualKey(Base::Input::CVirtualKey* virtualKey);
    // Makes the negative kinds; null by default.
    void SetUserFactory(GameBase::ITaskFactory* factory) { m_InnerFactory.SetUserFactory(factory); }

    void Init() override {}
    // The scene queue, then the display mode the window is in copied into the settings when it changed.
    void Update() override;
    void Draw() override { m_SceneTaskControl.Draw(); }
    void Refresh() override { m_SceneTaskControl.Refresh(); }
    void OnSuspend() override { m_SceneTaskControl.OnSuspend(); }
    void OnResume() override { m_SceneTaskControl.OnResume(); }
    void OnRemove() override {}
    void Draw2() override { m_SceneTaskControl.Draw2(); }

    // Switches the window to the display mode of configuration value 0 when it is in another, then tells the
    // listeners.
    void ApplyConfig();
    void AddNotifyUpdateConfig(GameLibrary::INotifyUpdateConfig* listener);
    void RemoveNotifyUpdateConfig(GameLibrary::INotifyUpdateConfig* listener);

    // Scene changes. A script scene runs the pending file and function, which the script forms set.
    void JumpScriptScene(const std::string& file, const std::string& function, int type, int frames);
    void JumpSystemScene(int kind, int type, int frames);
    void JumpUserScene(int n, int type, int frames);
    // The caller leaves and is made again on return.
    void CallScriptScene(const std::string& file, const std::string& function, int type, int frames);
    void CallSystemScene(int kind, int type, int frames);
    void CallUserScene(int n, int type, int frames);
    // The chosen talk manager starts the talk script at once.
    void CallTalkScene(const std::string& talkScript, bool playView, int type, int frames);
    // The caller stays suspended, state and all, and resumes on return.
    void CallFastScriptScene(const std::string& file, const std::string& function, int type, int frames);
    void CallFastSystemScene(int kind, int type, int frames);
    void CallFastUserScene(int n, int type, int frames);
    void CallFastTalkScene(const std::string& talkScript, bool playView, int type, int frames);
    // The record below the top, when there is one, gives the pending file and function.
    void ReturnScene(int type, int frames);
    // The recorded stack and the suspended callers go; the scene on screen stays.
    void ClearSceneStack();
    bool IsTransition() { return m_SceneTaskControl.IsTransition(); }
    // To the title through the clear-and-jump scene, with a 60-frame fade.
    void JumpTitle() { JumpSystemScene(kSceneClearJumpTitle, kTransitionFade, 60); }

    // Draws the scenes once more into a picture of the screen's size and scales it into the thumbnail; false
    // (the thumbnail as it was) without a device or while the configured size is below 1.
    bool CaptureSaveThumbnail();
    Base::Graphics::Graphics2D::CDIB& GetSaveThumbnail() { return m_Thumbnail; }

    // The phase-window picture that local system data 6 selects; empty outside the 200 names.
    std::string GetPhaseWinFilename() const;
    // Hands that picture and its place to each talk manager that shows another.
    void UpdatePhaseWindow();
    // Both talk managers: every talk sound fades out over a second, the message voice and the voice sequence
    // stop.
    void StopAllSound();
    // Null until the mouse and the game keys are known.
    GameLibrary::CTalkManager* GetTalkManager(bool playView) {
        return playView ? m_PlayViewTalkManager.get() : m_TalkManager.get();
    }
    int32_t GetPhaseWinPosX() const { return m_Settings.phaseWinX; }
    int32_t GetPhaseWinPosY() const { return m_Settings.phaseWinY; }

    // System sounds 1 to 3 at the effect volume, centred, once from the start; the host loads them.
    void PlaySystemSE1() { _PlaySystemSE(0); }
    void PlaySystemSE2() { _PlaySystemSE(1); }
    void PlaySystemSE3() { _PlaySystemSE(2); }
    // n 0 .. 2; null otherwise.
    Base::Sound::CSoundEx* GetSystemSound(int n);

    // Binds the 24 frame functions into the open machine's root table.
    void RegisterFunctions(GameBase::CSquirrel& squirrel);

    // Writes the game data, dated, with the normal talk manager's state, to the slot file; the result is the
    // write's.
    bool SaveData(const std::string& file);
    // Reads the slot, and only when it loads replaces the game data, restores the normal talk manager from it
    // and brings up the saved top scene after
    // a 40-frame fade (a stack whose top is the save or load screen loses that record; an empty stack
    // changes no scene). A slot that does not load is logged and leaves the game as it was.
    bool LoadData(const std::string& file);

    // The host's first script in place of "scene\main.txt" from "main".
    void SetFirstScript(const std::string& file, const std::string& function) {
        m_FirstFile = file;
        m_FirstFunction = function;
    }
    const std::string& GetFirstScriptFile() const { return m_FirstFile; }
    const std::string& GetFirstScriptFunction() const { return m_FirstFunction; }
    const std::string& GetPendingScriptFile() const { return m_PendingFile; }
    const std::string& GetPendingScriptFunction() const { return m_PendingFunction; }
    const std::string& GetEntryPointScriptFile() const { return m_Settings.entryPointFile; }
    const std::string& GetEntryPointScriptFunction() const { return m_Settings.entryPointFunction; }
    const std::string& GetTitleScriptFile() const { return m_Settings.titleFile; }
    const std::string& GetTitleScriptFunction() const { return m_Settings.titleFunction; }
    const GameFrameSettings& GetSettings() const { return m_Settings; }

    GameLibrary::CConfigData& GetConfigData() { return m_ConfigData; }
    GameLibrary::CGameData& GetGameData() { return m_GameData; }
    GameBase::CTexturePool& GetTexturePool() { return m_TexturePool; }
    GameBase::CSceneTaskControl& GetSceneTaskControl() { return m_SceneTaskControl; }
    Base::Input::IKeyboard* GetKeyboard() const { return m_Keyboard; }
    Base::Input::IMouse* GetMouse() const { return m_Mouse; }
    Base::Input::CVirtualKey* GetVirtualKey() const { return m_VirtualKey; }

private:
    // Before a System or User change into a menu from outside the menus; a user number -3 to -9 is the
    // menu kind 3 to 9.
    void _CaptureBeforeMenu(int kind);
    void _SetPending(const std::string& file, const std::string& function);
    void _CreateTalkManagers();
    void _StartTalk(const std::string& talkScript, bool playView);
    void _Transition(int type, int frames) { m_SceneTaskControl.SetTransition(type, frames); }
    void _PlaySystemSE(int n);

    // The frame's script functions.
    int _JumpScene(GameBase::CSquirrel* sq);
    int _JumpUserScene(GameBase::CSquirrel* sq);
    int _CallScene(GameBase::CSquirrel* sq);
    int _CallUserScene(GameBase::CSquirrel* sq);
    int _CallTalkScene(GameBase::CSquirrel* sq);
    int _CallFastScene(GameBase::CSquirrel* sq);
    int _CallFastUserScene(GameBase::CSquirrel* sq);
    int _CallFastTalkScene(GameBase::CSquirrel* sq);
    int _ReturnScene(GameBase::CSquirrel* sq);
    int _IsTransition(GameBase::CSquirrel* sq);
    int _SetGlobalData(GameBase::CSquirrel* sq);
    int _GetGlobalData(GameBase::CSquirrel* sq);
    int _SetGlobalString(GameBase::CSquirrel* sq);
    int _GetGlobalString(GameBase::CSquirrel* sq);
    int _SetConfigData(GameBase::CSquirrel* sq);
    int _GetConfigData(GameBase::CSquirrel* sq);
    int _SetLocalSystemData(GameBase::CSquirrel* sq);
    int _GetLocalSystemData(GameBase::CSquirrel* sq);
    int _SetLocalSenarioData(GameBase::CSquirrel* sq);
    int _GetLocalSenarioData(GameBase::CSquirrel* sq);
    int _SetLocalSystemString(GameBase::CSquirrel* sq);
    int _GetLocalSystemString(GameBase::CSquirrel* sq);
    int _SetLocalSenarioString(GameBase::CSquirrel* sq);
    int _GetLocalSenarioString(GameBase::CSquirrel* sq);

    std::string m_FirstFile;
    std::string m_FirstFunction;
    std::string m_PendingFile;
    std::string m_PendingFunction;
    GameFrameSettings m_Settings;
    GameLibrary::CConfigData m_ConfigData;
    GameLibrary::CGameData m_GameData;
    Base::Graphics::Graphics3D::CDirect3DDrawFrame* m_DrawFrame = nullptr;
    Base::AppFrame::IWindow* m_Window = nullptr;
    Base::Input::IKeyboard* m_Keyboard = nullptr;
    Base::Input::IMouse* m_Mouse = nullptr;
    Base::Input::CVirtualKey* m_VirtualKey = nullptr;
    GameBase::CTexturePool m_TexturePool;
    Base::Graphics::Graphics2D::CDIB m_Thumbnail;
    // The screen drawn off screen and its copy the thumbnail is scaled from, kept between captures.
    Base::Graphics::Graphics3D::CTextureSingle m_ThumbnailScreen;
    Base::Graphics::Graphics2D::CDIB m_ThumbnailSource;
    Base::Sound::CSoundEx m_SystemSounds[kSystemSoundCount];
    // After the settings, game data and texture pool they use; before the scenes, which use them.
    std::unique_ptr<GameLibrary::CTalkManager> m_TalkManager;
    std::unique_ptr<GameLibrary::CTalkManager> m_PlayViewTalkManager;
    // Last, so the scenes go first (their OnRemove reaching back into the frame), back to the scene factory,
    // while everything they use is still there.
    Base::Graphics::Graphics3D::CTrans3DFactory m_TransFactory;
    CGameFrameWithScript_InnerTaskFactory m_InnerFactory{this};
    GameBase::CSceneTaskControl m_SceneTaskControl;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
