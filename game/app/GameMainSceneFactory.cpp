// The story's sub-scenes by kind.
#include "game/app/GameMainSceneFactory.h"

using QuonGameSDK4th::GameBase::ITask;

// No sub-scene has its screen yet: every kind gives null, and the story asks again after the transition.
ITask* CGameMainSceneFactory::Create(int) {
    return nullptr;
}
