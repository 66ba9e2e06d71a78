// The script frame: start-up, the host's calls and the scene changes.
#include "engine/gameframe/GameFrameWithScript.h"

#include "engine/base/appframe/Window.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/gameframe/GameFrameNames.h"

namespace QuonGameSDK4th::GameFrameWithScript {

namespace {

// The path is relative, so it is looked up from the working directory of the process.
constexpr const char* kInitFile = "cfg\\init.ini";
constexpr int kConfigDisplayMode = 0;
constexpr int kConfigEffectVolume = 22;

} // namespace

// Start-up goes on without the settings file. The first script set here is a default that the host
// can replace through SetFirstScript.
CGameFrameWithScript::CGameFrameWithScript() {
    if (!m_Settings.Load(kInitFile)) {
        Base::Auxiliary::ErrorPrint(
            "CGameFrameWithScript: %s cannot be read; the script frame starts without its "
            "settings",
            kInitFile);
    }
    // The queue holds plain pointers to the frame's own members, so the factories have to outlive
    // it; the member order in the class sees to that.
    m_SceneTaskControl.m_pFactory = &m_InnerFactory;
    m_SceneTaskControl.GetTaskControl().SetTrans3DFactory(&m_TransFactory);
    m_FirstFile = "scene\\main.txt";
    m_FirstFunction = "main";
    m_ConfigData.Load();
}

// The body runs before any member is destroyed, so the configuration is still whole when it is
// written.
CGameFrameWithScript::~CGameFrameWithScript() {
    m_ConfigData.Save();
}

// Mouse and keys may come in either order; the call that completes the pair makes the talk
// managers. A later call changes the frame's pointer but does not make the managers again.
void CGameFrameWithScript::SetMouse(Base::Input::IMouse* mouse) {
    m_Mouse = mouse;
    _CreateTalkManagers();
}

void CGameFrameWithScript::SetVirtualKey(Base::Input::CVirtualKey* virtualKey) {
    m_VirtualKey = virtualKey;
    _CreateTalkManagers();
}

// The queue runs first, so scene changes posted since the last frame take effect here.
void CGameFrameWithScript::Update() {
    m_SceneTaskControl.Update();
    if (m_Window != nullptr) {
        const int32_t bits = m_Window->GetFullScreenBits();
        if (bits != m_ConfigData.GetConfigData(kConfigDisplayMode)) {
            // The window leads in this direction: its mode is stored first, so ApplyConfig finds
            // both equal, switches nothing and just tells the listeners.
            m_ConfigData.SetConfigData(kConfigDisplayMode, bits);
            ApplyConfig();
        }
    }
}

// Here the stored value leads. The comparison avoids switching a window that is already in the
// wanted mode; without a window the listeners are still told.
void CGameFrameWithScript::ApplyConfig() {
    const int32_t bits = m_ConfigData.GetConfigData(kConfigDisplayMode);
    if (m_Window != nullptr && bits != m_Window->GetFullScreenBits()) {
        m_Window->SetFullScreen(bits);
    }
    m_ConfigData.NotifyUpdateConfig();
}

void CGameFrameWithScript::AddNotifyUpdateConfig(GameLibrary::INotifyUpdateConfig* listener) {
    m_ConfigData.AddNotifyUpdateConfig(listener);
}

void CGameFrameWithScript::RemoveNotifyUpdateConfig(GameLibrary::INotifyUpdateConfig* listener) {
    m_ConfigData.RemoveNotifyUpdateConfig(listener);
}

// The pending pair is set before the command is posted, since the factory reads it when the queue
// makes the scene. No thumbnail is taken, because kind 0 is not a menu.
void CGameFrameWithScript::JumpScriptScene(const std::string& file, const std::string& function, int type,
                                           int frames) {
    m_GameData.SetScene(kSceneNormal, file, function);
    _SetPending(file, function);
    m_SceneTaskControl.JumpScene(kSceneNormal);
    _Transition(type, frames);
}

// The capture has to come before SetScene, because it reads the top record to learn which scene is
// being left.
void CGameFrameWithScript::JumpSystemScene(int kind, int type, int frames) {
    _CaptureBeforeMenu(kind);
    m_GameData.SetScene(kind, "", "");
    m_SceneTaskControl.JumpScene(kind);
    _Transition(type, frames);
}

// The number is negated for the factory, so 2 is recorded and queued as kind -2.
void CGameFrameWithScript::JumpUserScene(int n, int type, int frames) {
    _CaptureBeforeMenu(-n);
    m_GameData.SetScene(-n, "", "");
    m_SceneTaskControl.JumpScene(-n);
    _Transition(type, frames);
}

// The record is pushed, not set, so the caller's file and function stay below it for ReturnScene
// to find.
void CGameFrameWithScript::CallScriptScene(const std::string& file, const std::string& function, int type,
                                           int frames) {
    m_GameData.PushScene(kSceneNormal, file, function);
    _SetPending(file, function);
    m_SceneTaskControl.CallScene(kSceneNormal);
    _Transition(type, frames);
}

// Calling the save screen from a script scene takes the thumbnail first. Going on from there to
// the load screen takes none, so the picture still shows the game and not a menu.
void CGameFrameWithScript::CallSystemScene(int kind, int type, int frames) {
    _CaptureBeforeMenu(kind);
    m_GameData.PushScene(kind, "", "");
    m_SceneTaskControl.CallScene(kind);
    _Transition(type, frames);
}

void CGameFrameWithScript::CallUserScene(int n, int type, int frames) {
    _CaptureBeforeMenu(-n);
    m_GameData.PushScene(-n, "", "");
    m_SceneTaskControl.CallScene(-n);
    _Transition(type, frames);
}

// The record holds no script name, as the talk manager keeps the talk itself. Before the managers
// exist no talk starts, yet the scene is still queued.
void CGameFrameWithScript::CallTalkScene(const std::string& talkScript, bool playView, int type, int frames) {
    const int kind = playView ? kSceneTalkPlayView : kSceneTalk;
    m_GameData.PushScene(kind, "", "");
    _StartTalk(talkScript, playView);
    m_SceneTaskControl.CallScene(kind);
    _Transition(type, frames);
}

// The record and the pending pair are the same as for CallScriptScene; the command alone tells the
// queue to keep the caller suspended.
void CGameFrameWithScript::CallFastScriptScene(const std::string& file, const std::string& function, int type,
                                               int frames) {
    m_GameData.PushScene(kSceneNormal, file, function);
    _SetPending(file, function);
    m_SceneTaskControl.CallFastScene(kSceneNormal);
    _Transition(type, frames);
}

void CGameFrameWithScript::CallFastSystemScene(int kind, int type, int frames) {
    _CaptureBeforeMenu(kind);
    m_GameData.PushScene(kind, "", "");
    m_SceneTaskControl.CallFastScene(kind);
    _Transition(type, frames);
}

void CGameFrameWithScript::CallFastUserScene(int n, int type, int frames) {
    _CaptureBeforeMenu(-n);
    m_GameData.PushScene(-n, "", "");
    m_SceneTaskControl.CallFastScene(-n);
    _Transition(type, frames);
}

// Both talk managers live in the frame, so which one the talk uses depends on playView and not on
// the scene that called.
void CGameFrameWithScript::CallFastTalkScene(const std::string& talkScript, bool playView, int type,
                                             int frames) {
    const int kind = playView ? kSceneTalkPlayView : kSceneTalk;
    m_GameData.PushScene(kind, "", "");
    _StartTalk(talkScript, playView);
    m_SceneTaskControl.CallFastScene(kind);
    _Transition(type, frames);
}

// The pop comes first, so the top is then the caller, whose script becomes pending again in case
// the queue has to make it anew. If "a.txt" called "b.txt", returning makes "a.txt" pending. A
// system record brings back empty strings, and an empty stack leaves the pending pair alone.
void CGameFrameWithScript::ReturnScene(int type, int frames) {
    m_GameData.PopScene();
    if (const GameLibrary::CGameData::SceneData* top = m_GameData.GetTopScene()) {
        _SetPending(top->file, top->function);
    }
    m_SceneTaskControl.ReturnScene();
    _Transition(type, frames);
}

// Both stacks are emptied together, because the records and the queue's suspended callers describe
// the same calls.
void CGameFrameWithScript::ClearSceneStack() {
    m_GameData.ClearScene();
    m_SceneTaskControl.ClearSceneStack();
}

// The index comes from game data that scripts can write, so it relies on the range check in
// GetPhaseWinName.
std::string CGameFrameWithScript::GetPhaseWinFilename() const {
    return m_Settings.GetPhaseWinName(m_GameData.GetLocalSystemData(kPhaseWinIndex));
}

void CGameFrameWithScript::UpdatePhaseWindow() {
    const std::string name = GetPhaseWinFilename();
    for (GameLibrary::CTalkManager* talk : {m_TalkManager.get(), m_PlayViewTalkManager.get()}) {
        // A manager already showing the picture is skipped, so repeated calls cost little. Only
        // the name is compared; a new position alone would not be passed on.
        if (talk != nullptr && talk->GetPhaseWindowName() != name) {
            talk->SetPhaseWindow(name, m_Settings.phaseWinX, m_Settings.phaseWinY);
        }
    }
}

void CGameFrameWithScript::StopAllSound() {
    constexpr int32_t kFadeOutMs = 1000;
    // Either pointer is null until the mouse and keys are known, so a call before that does
    // nothing.
    for (GameLibrary::CTalkManager* talk : {m_TalkManager.get(), m_PlayViewTalkManager.get()}) {
        if (talk != nullptr) {
            talk->FadeOutAllSounds(kFadeOutMs);
            talk->StopMessageVoice();
            talk->StopMultiVoice();
        }
    }
}

// The sound stays owned by the frame, so the pointer is good for as long as the frame lives.
Base::Sound::CSoundEx* CGameFrameWithScript::GetSystemSound(int n) {
    return n >= 0 && n < kSystemSoundCount ? &m_SystemSounds[n] : nullptr;
}

// An empty stack counts as coming from outside the menus. The capture's result is ignored, so the
// scene change goes ahead even without a new picture.
void CGameFrameWithScript::_CaptureBeforeMenu(int kind) {
    const GameLibrary::CGameData::SceneData* top = m_GameData.GetTopScene();
    const bool fromMenu = top != nullptr && IsMenuSceneKind(top->kind);
    if (!fromMenu && IsMenuSceneKind(kind)) {
        CaptureSaveThumbnail();
    }
}

void CGameFrameWithScript::_SetPending(const std::string& file, const std::string& function) {
    m_PendingFile = file;
    m_PendingFunction = function;
}

// The normal manager stands for both in this test, since the two are made together. They share the
// configuration, textures and game data and differ in one flag.
void CGameFrameWithScript::_CreateTalkManagers() {
    if (m_Mouse == nullptr || m_VirtualKey == nullptr || m_TalkManager != nullptr) {
        return;
    }
    m_TalkManager = std::make_unique<GameLibrary::CTalkManager>(&m_ConfigData, &m_TexturePool, m_VirtualKey,
                                                                m_Mouse, false, &m_GameData);
    m_PlayViewTalkManager = std::make_unique<GameLibrary::CTalkManager>(
        &m_ConfigData, &m_TexturePool, m_VirtualKey, m_Mouse, true, &m_GameData);
    // The new managers have no phase window from the frame yet, so it is handed over at once.
    UpdatePhaseWindow();
}

void CGameFrameWithScript::_StartTalk(const std::string& talkScript, bool playView) {
    if (GameLibrary::CTalkManager* talk = GetTalkManager(playView)) {
        talk->PlayScript(talkScript);
    }
}

// The index is not checked here; the three public callers pass 0 to 2.
void CGameFrameWithScript::_PlaySystemSE(int n) {
    Base::Sound::CSoundEx& sound = m_SystemSounds[n];
    // Multiplying first keeps the integer result exact enough: a setting of 33 gives 16500 / 100 =
    // 165, while dividing first would give 0.
    sound.SetVolumeLevel(m_ConfigData.GetConfigData(kConfigEffectVolume) * 500 / 100);
    sound.SetPanLevel(0);
    sound.Play(false, 0.0);
}

} // namespace QuonGameSDK4th::GameFrameWithScript
