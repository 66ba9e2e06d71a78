// Saving and loading a slot: the game data with its scene stack.
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"

#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {

namespace {

constexpr int kLoadFadeFrames = 40;

} // namespace

bool CGameFrameWithScript::SaveData(const std::string& file) {
    if (m_TalkManager != nullptr) {
        m_GameData.GetTalkManagerData() = m_TalkManager->CaptureData();
    }
    return m_GameData.Save(file, true);
}

bool CGameFrameWithScript::LoadData(const std::string& file) {
    // Read aside first: a slot that does not load must not cost the game being played.
    GameLibrary::CGameData loaded;
    if (!loaded.Load(file)) {
        Base::Auxiliary::ErrorPrint(
            "CGameFrameWithScript::LoadData() %s cannot be loaded; the game goes on as it was", file.c_str());
        return false;
    }
    m_GameData = loaded;
    if (m_TalkManager != nullptr) {
        m_TalkManager->RestoreData(m_GameData.GetTalkManagerData());
    }
    if (const GameLibrary::CGameData::SceneData* top = m_GameData.GetTopScene();
        top != nullptr && (top->kind == kSceneLoad || top->kind == kSceneSave)) {
        m_GameData.PopScene();
    }
    const std::vector<GameLibrary::CGameData::SceneData>& stack = m_GameData.GetSceneStack();
    if (stack.empty()) {
        return true;
    }
    _SetPending(stack.back().file, stack.back().function);
    // One call command with the kinds from the top down: the queue brings up the first and keeps, on its
    // call stack, the screen that did the load and the listed kinds before the last.
    GameBase::SceneCommand call{GameBase::kSceneCall, {}};
    for (auto record = stack.rbegin(); record != stack.rend(); ++record) {
        call.kinds.push_back(record->kind);
    }
    m_SceneTaskControl.m_Commands.clear();
    m_SceneTaskControl.ClearSceneStack();
    m_SceneTaskControl.m_Commands.push_back(call);
    _Transition(kTransitionFade, kLoadFadeFrames);
    return true;
}

} // namespace QuonGameSDK4th::GameFrameWithScript
