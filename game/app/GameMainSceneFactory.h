// The factory of the story's sub-scenes by kind.
#pragma once

#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Task.h"

class CGameMainScene;

class CGameMainSceneFactory : public QuonGameSDK4th::GameBase::ITaskFactory,
                              public QuonGameSDK4th::Base::Template::mediator<CGameMainScene> {
public:
    static constexpr int kTalkScene = 1;
    static constexpr int kPlayViewTalkScene = 2;
    static constexpr int kSelectScene = 3;
    static constexpr int kQuestionScene = 4;
    static constexpr int kForecastScene = 5;
    static constexpr int kVoteScene = 6;
    static constexpr int kElapsedDayScene = 7;
    static constexpr int kElapsedTimeScene = 8;
    static constexpr int kRankUpScene = 9;
    static constexpr int kStaffRollScene = 10;

    explicit CGameMainSceneFactory(CGameMainScene* owner) : mediator<CGameMainScene>(owner) {}

    // The kind's sub-scene with the story scene as its owner; null for a kind without a scene (those still to
    // come among them, and kind 0, which ends the current sub-scene without a successor).
    QuonGameSDK4th::GameBase::ITask* Create(int kind) override;
    // Null is ignored.
    void Release(QuonGameSDK4th::GameBase::ITask* task) override { delete task; }
};
