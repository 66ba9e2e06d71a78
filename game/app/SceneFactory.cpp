// The top-level scenes by kind.
#include "game/app/SceneFactory.h"

#include "game/app/BeginScene.h"
#include "game/app/GameMainScene.h"
#include "game/app/JumpScenes.h"
#include "game/app/LogoScene.h"
#include "game/app/TitleScene.h"
#include "game/app/WindowSelectScene.h"
#include "game/menus/CgViewScene.h"
#include "game/menus/ConfigScene.h"
#include "game/menus/DataScene.h"
#include "game/menus/InnerCgViewScene.h"
#include "game/menus/PlayViewScene.h"
#include "game/menus/SoundViewScene.h"

#include <new>

using QuonGameSDK4th::GameBase::ITask;

namespace {

IGameTask* Make(int kind, CApp* owner) {
    switch (kind) {
    case CSceneFactory::kBeginScene:
        return new (std::nothrow) CBeginScene(owner);
    case CSceneFactory::kBeginScriptScene:
        return new (std::nothrow) CBeginScriptScene(owner);
    case CSceneFactory::kWindowSelectScene:
        return new (std::nothrow) CWindowSelectScene();
    case CSceneFactory::kLogoScene:
        return new (std::nothrow) CLogoScene();
    case CSceneFactory::kTitleScene:
        return new (std::nothrow) CTitleScene();
    case CSceneFactory::kLoadScene:
        return new (std::nothrow) CDataScene(true);
    case CSceneFactory::kSaveScene:
        return new (std::nothrow) CDataScene(false);
    case CSceneFactory::kCgViewScene:
        return new (std::nothrow) CCgViewScene();
    case CSceneFactory::kInnerCgViewScene:
        return new (std::nothrow) CInnerCgViewScene();
    case CSceneFactory::kPlayViewScene:
        return new (std::nothrow) CPlayViewScene();
    case CSceneFactory::kSoundViewScene:
        return new (std::nothrow) CSoundViewScene();
    case CSceneFactory::kConfigScene:
        return new (std::nothrow) CConfigScene();
    // Mode flags: play view, restore, restore selection, skip title, extra.
    case CSceneFactory::kGameMainScene:
        return new (std::nothrow) CGameMainScene(false, false, false, false, false);
    case CSceneFactory::kGameMainPlayViewScene:
        return new (std::nothrow) CGameMainScene(true, false, false, false, false);
    case CSceneFactory::kGameMainSkipTitleScene:
        return new (std::nothrow) CGameMainScene(false, false, false, true, false);
    case CSceneFactory::kGameMainRestoreScene:
        return new (std::nothrow) CGameMainScene(false, true, false, false, false);
    case CSceneFactory::kGameMainRestoreSelectionScene:
        return new (std::nothrow) CGameMainScene(false, false, true, false, false);
    case CSceneFactory::kExtraScene:
        return new (std::nothrow) CGameMainScene(false, false, false, false, true);
    case CSceneFactory::kJumpToExitScene:
        return new (std::nothrow) CJumpToExitScene();
    case CSceneFactory::kJumpToTitleScene:
        return new (std::nothrow) CJumpToTitleScene();
    case CSceneFactory::kJumpToGameMainScene:
        return new (std::nothrow) CJumpToGameMainScene();
    case CSceneFactory::kJumpToGameMainPlayViewScene:
        return new (std::nothrow) CJumpToGameMainPlayViewScene();
    case CSceneFactory::kJumpToGameMainSkipTitleScene:
        return new (std::nothrow) CJumpToGameMainSkipTitleScene();
    case CSceneFactory::kJumpToGameMainRestoreScene:
        return new (std::nothrow) CJumpToGameMainRestoreScene();
    case CSceneFactory::kJumpToGameMainRestoreSelectionScene:
        return new (std::nothrow) CJumpToGameMainRestoreSelectionScene();
    case CSceneFactory::kJumpToExtraScene:
        return new (std::nothrow) CJumpToExtraScene();
    default:
        return nullptr;
    }
}

} // namespace

ITask* CSceneFactory::Create(int kind) {
    IGameTask* scene = Make(kind, GetOwner());
    if (scene != nullptr) {
        scene->SetOwner(GetOwner());
    }
    return scene;
}
