// The script frame's scene factory.
#include "engine/gameframe/GameFrameInnerTaskFactory.h"

#include "engine/gameframe/ExecuteCgViewInnerScene.h"
#include "engine/gameframe/ExecuteCgViewScene.h"
#include "engine/gameframe/ExecuteClearAndJumpScene.h"
#include "engine/gameframe/ExecuteConfigScene.h"
#include "engine/gameframe/ExecuteDataScene.h"
#include "engine/gameframe/ExecutePlayViewScene.h"
#include "engine/gameframe/ExecuteScriptScene.h"
#include "engine/gameframe/ExecuteScriptToolScene.h"
#include "engine/gameframe/ExecuteSoundViewScene.h"
#include "engine/gameframe/ExecuteTalkScene.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {

// Makes the scene that belongs to a kind number and owns it until it is released. Create hands
// negative kinds to the user factory and builds the others itself, gives the scene its owner and
// keeps it in m_Created, while the caller gets a plain pointer. Release takes that pointer back
// and destroys the scene, or passes the pointer to the user factory if the scene is not one of its
// own. Callers must not delete a scene themselves.
CGameFrameWithScript_InnerTaskFactory::CGameFrameWithScript_InnerTaskFactory(CGameFrameWithScript* frame)
    : mediator(frame) {}

CGameFrameWithScript_InnerTaskFactory::~CGameFrameWithScript_InnerTaskFactory() = default;

GameBase::ITask* CGameFrameWithScript_InnerTaskFactory::Create(int kind) {
    // The sign is removed for the user factory, so kind -3 asks it for scene 3. Without a user
    // factory the result is null.
    if (kind < 0) {
        return m_UserFactory != nullptr ? m_UserFactory->Create(-kind) : nullptr;
    }
    std::unique_ptr<IExecuteScene> scene;
    switch (kind) {
    case kSceneNormal: {
        auto script = std::make_unique<CExecuteScriptScene>();
        // The file and function are read from the frame at this moment, so they must be set there
        // before Create is called.
        script->SetScript(GetOwner()->GetPendingScriptFile(), GetOwner()->GetPendingScriptFunction());
        scene = std::move(script);
        break;
    }
    case kSceneTalk:
    case kSceneTalkPlayView:
        scene = std::make_unique<CExecuteTalkScene>(kind == kSceneTalkPlayView);
        break;
    case kSceneConfig:
        scene = std::make_unique<CExecuteConfigScene>();
        break;
    case kSceneCgView:
        scene = std::make_unique<CExecuteCgViewScene>();
        break;
    case kScenePlayView:
        scene = std::make_unique<CExecutePlayViewScene>();
        break;
    case kSceneSave:
    case kSceneLoad:
        scene = std::make_unique<CExecuteDataScene>(kind == kSceneSave ? CExecuteDataScene::kSave
                                                                       : CExecuteDataScene::kLoad);
        break;
    case kSceneSoundView:
        scene = std::make_unique<CExecuteSoundViewScene>();
        break;
    case kSceneCgViewInner:
        scene = std::make_unique<CExecuteCgViewInnerScene>();
        break;
    case kSceneScriptTool:
        scene = std::make_unique<CExecuteScriptToolScene>();
        break;
    case kSceneClearJumpInit:
        scene = std::make_unique<CExecuteClearAndJumpInitScene>();
        break;
    case kSceneClearJumpTitle:
        scene = std::make_unique<CExecuteClearAndJumpTitleScene>();
        break;
    default:
        break;
    }
    // A kind without a case gives null, and nothing is stored.
    if (scene == nullptr) {
        return nullptr;
    }
    // The owner is set before the scene is handed out, because scenes such as the talk scene use
    // it already in Init.
    scene->SetOwner(GetOwner());
    // The vector may move its pointers as it grows, but the scenes stay where they are, so
    // addresses given out earlier remain valid.
    m_Created.push_back(std::move(scene));
    return m_Created.back().get();
}

void CGameFrameWithScript_InnerTaskFactory::Release(GameBase::ITask* task) {
    const auto found =
        std::find_if(m_Created.begin(), m_Created.end(),
                     [task](const std::unique_ptr<IExecuteScene>& scene) { return scene.get() == task; });
    // Erasing the entry destroys the scene, so the caller's pointer is dead afterwards.
    if (found != m_Created.end()) {
        m_Created.erase(found);
    } else if (m_UserFactory != nullptr) {
        m_UserFactory->Release(task);
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
