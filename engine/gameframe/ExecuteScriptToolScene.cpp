// The script-tool scene.
#include "engine/gameframe/ExecuteScriptToolScene.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/ScriptToolHelper.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "engine/gamelibrary/talk/TalkScriptTool.h"

namespace QuonGameSDK4th::GameFrameWithScript {

namespace {

using Base::Auxiliary::CScriptToolHelper;

// Plays talk scripts one after another in a tool run and then closes the application. Init starts
// the first one, taken from the script arguments or else from the helper's single name; Update
// waits for the talk manager's m_ScriptEnded, then starts the next or closes. m_NextIndex is the
// argument to play next and counts only in list mode.
void CloseApplication() {
    if (Base::AppFrame::IAppBase* app = Base::AppFrame::CAppManager::GetAppBase()) {
        app->ForceClose();
    }
}

// The command line's script names run from argument 2 to the first empty one.
int32_t ScriptArgumentCount(const CScriptToolHelper& helper) {
    int32_t count = 0;
    // Relies on an empty string for an index past the last name. The names a, b, empty, c count as
    // 2.
    while (!helper.GetScriptArgument(static_cast<size_t>(count)).empty()) {
        ++count;
    }
    return count;
}

} // namespace

void CExecuteScriptToolScene::_Play(const std::string& name) {
    GetOwner()->CallFastTalkScene(name, false, 0, 0);
    GameLibrary::SetScriptToolScriptName(name);
}

void CExecuteScriptToolScene::Init() {
    CScriptToolHelper* helper = CScriptToolHelper::GetInstance();
    if (!helper->IsToolMode()) {
        // m_Active stays false here, which keeps Update from ever closing the application.
        return;
    }
    m_Active = true;
    if (helper->HasScriptArguments()) {
        m_ListMode = true;
        _Play(helper->GetScriptArgument(0));
        m_NextIndex = 1;
        return;
    }
    m_ListMode = false;
    const std::string name = helper->GetPlayScriptName();
    _Play(name);
    Base::Auxiliary::ErrorPrint("%s", name.c_str());
}

void CExecuteScriptToolScene::Update() {
    CScriptToolHelper* helper = CScriptToolHelper::GetInstance();
    GameLibrary::CTalkManager* talk = GetOwner()->GetTalkManager(false);
    // Without a talk manager the scene goes on waiting rather than closing.
    if (!m_Active || talk == nullptr || !talk->m_ScriptEnded) {
        return;
    }
    // With three names Init plays index 0 and two later updates play 1 and 2; then m_NextIndex is
    // 3, the test fails and the application closes.
    if (m_ListMode && m_NextIndex < ScriptArgumentCount(*helper)) {
        _Play(helper->GetScriptArgument(static_cast<size_t>(m_NextIndex)));
        ++m_NextIndex;
        return;
    }
    CloseApplication();
}

void CExecuteScriptToolScene::Draw() {
    if (GameLibrary::CTalkManager* talk = GetOwner()->GetTalkManager(false)) {
        talk->Draw();
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
