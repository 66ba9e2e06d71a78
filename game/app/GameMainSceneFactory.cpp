// The story's sub-scenes by kind.
#include "game/app/GameMainSceneFactory.h"

#include "game/story/ElapsedDayScene.h"
#include "game/story/ElapsedTimeScene.h"
#include "game/story/ForecastScene.h"
#include "game/story/GameSelectScene.h"
#include "game/story/GameTalkScene.h"
#include "game/story/QuestionScene.h"
#include "game/story/RankUpScene.h"
#include "game/story/StaffRollScene.h"
#include "game/story/VoteScene.h"

using QuonGameSDK4th::GameBase::ITask;

// Builds the sub-scene for a kind number and gives it the factory's own owner, the story scene,
// before handing it out, so the control receives a task already tied to the story. A kind without
// a case yields null. Both talk kinds build the same class, and the flag passed in tells them
// apart.
ITask* CGameMainSceneFactory::Create(int kind) {
    IGameMainTask* scene = nullptr;
    switch (kind) {
    case kTalkScene:
        scene = new CGameTalkScene(false);
        break;
    case kPlayViewTalkScene:
        scene = new CGameTalkScene(true);
        break;
    case kSelectScene:
        scene = new CGameSelectScene();
        break;
    case kQuestionScene:
        scene = new CQuestionScene();
        break;
    case kForecastScene:
        scene = new CForecastScene();
        break;
    case kVoteScene:
        scene = new CVoteScene();
        break;
    case kElapsedDayScene:
        scene = new CElapsedDayScene();
        break;
    case kElapsedTimeScene:
        scene = new CElapsedTimeScene();
        break;
    case kRankUpScene:
        scene = new CRankUpScene();
        break;
    case kStaffRollScene:
        scene = new CStaffRollScene();
        break;
    default:
        return nullptr;
    }
    // Shared by the cases above; the default case has to return earlier, since a null scene would
    // be dereferenced here.
    scene->SetOwner(GetOwner());
    return scene;
}
