// The begin scenes.
#include "game/app/BeginScene.h"

#include "engine/base/auxiliary/ScriptToolHelper.h"
#include "game/app/App.h"

using namespace QuonGameSDK4th;
using QuonGameSDK4th::GameFrameWithScript::CGameFrameWithScript;

// Runs before the frame member is built, so the file the frame then reads already holds the
// application's current settings. Without an owner neither end of the hand-over does anything.
CBeginSceneBase::CSettingsHandOver::CSettingsHandOver(CApp* app) : m_App(app) {
    if (m_App != nullptr) {
        m_App->GetConfigData().Save();
    }
}

CBeginSceneBase::CSettingsHandOver::~CSettingsHandOver() {
    if (m_App == nullptr) {
        return;
    }
    // Only settings that were read replace the application's: a failed read keeps them as they were.
    GameLibrary::CConfigData saved;
    if (saved.Load()) {
        m_App->GetConfigData() = saved;
        m_App->GetConfigData().GetReadChecker() = saved.GetReadChecker();
    }
}

CBeginSceneBase::CBeginSceneBase(CApp* owner) : m_HandOver(owner) {
    SetOwner(owner);
}

// Expects the frame's Init to have run, as both callers do, and leaves starting the first scene to
// StartFirstScene. Without a window the frame keeps its own screen size, but still gets the
// drawing and input objects.
void CBeginSceneBase::_Start() {
    CApp* app = GetOwner();
    if (Base::AppFrame::IAppBase* base = app->GetAppBase(); base != nullptr && base->GetWindow() != nullptr) {
        int width = 0;
        int height = 0;
        base->GetWindow()->GetClientSize(&width, &height);
        m_Frame.SetWindow(base->GetWindow());
        m_Frame.GetConfigData().SetScreenSize(width, height);
    }
    m_Frame.SetDrawFrame(&app->GetDrawFrame());
    m_Frame.SetKeyboard(&app->GetKeyboard());
    m_Frame.SetMouse(&app->GetMouse());
    m_Frame.SetVirtualKey(&app->GetVirtualKey());
    // The order differs from the application's own list: index 0 is 004 here but 001 there, so
    // sound indexes cannot be exchanged between the two.
    constexpr const char* kSystemSounds[CGameFrameWithScript::kSystemSoundCount] = {
        "sys\\004.ogg", "sys\\001.ogg", "sys\\002.ogg"};
    for (int n = 0; n < CGameFrameWithScript::kSystemSoundCount; ++n) {
        m_Frame.GetSystemSound(n)->Load(kSystemSounds[n]);
    }
}

namespace {

// The script-tool player when the tool started the game, else the first script, without a transition.
void StartFirstScene(CGameFrameWithScript& frame) {
    if (Base::Auxiliary::CScriptToolHelper::GetInstance()->IsToolMode()) {
        // The scene is recorded in the game data with empty script names before the jump; the
        // transition is then set to 0, 0 to match the other path.
        frame.GetGameData().SetScene(GameFrameWithScript::kSceneScriptTool, "", "");
        frame.GetSceneTaskControl().JumpScene(GameFrameWithScript::kSceneScriptTool);
        frame.GetSceneTaskControl().SetTransition(0, 0);
        return;
    }
    frame.JumpScriptScene(frame.GetFirstScriptFile(), frame.GetFirstScriptFunction(), 0, 0);
}

} // namespace

void CBeginScene::Init() {
    GetFrame().Init();
    _Start();
    // Must come before StartFirstScene, which reads the file and function back from the frame. In
    // tool mode they are set but not used for the start.
    GetFrame().SetFirstScript("pg\\main.txt", "scene");
    StartFirstScene(GetFrame());
}

void CBeginScriptScene::Init() {
    GetFrame().Init();
    _Start();
    StartFirstScene(GetFrame());
}
