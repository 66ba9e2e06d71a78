// The factory of the game's top-level scenes by kind.
#pragma once

#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Task.h"

class CApp;

class CSceneFactory : public QuonGameSDK4th::GameBase::ITaskFactory,
                      public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    static constexpr int kBeginScene = 0;
    static constexpr int kBeginScriptScene = 1;
    static constexpr int kWindowSelectScene = 4;
    static constexpr int kLogoScene = 5;
    static constexpr int kTitleScene = 6;
    static constexpr int kLoadScene = 7;
    static constexpr int kSaveScene = 8;
    static constexpr int kCgViewScene = 9;
    static constexpr int kInnerCgViewScene = 10;
    static constexpr int kPlayViewScene = 11;
    static constexpr int kSoundViewScene = 12;
    static constexpr int kConfigScene = 13;
    static constexpr int kGameMainScene = 14;
    static constexpr int kGameMainPlayViewScene = 15;
    static constexpr int kGameMainSkipTitleScene = 16;
    static constexpr int kGameMainRestoreScene = 17;
    static constexpr int kGameMainRestoreSelectionScene = 18;
    static constexpr int kExtraScene = 20;
    static constexpr int kJumpToExitScene = 21;
    static constexpr int kJumpToTitleScene = 22;
    static constexpr int kJumpToGameMainScene = 23;
    static constexpr int kJumpToGameMainPlayViewScene = 24;
    static constexpr int kJumpToGameMainSkipTitleScene = 25;
    static constexpr int kJumpToGameMainRestoreScene = 26;
    static constexpr int kJumpToGameMainRestoreSelectionScene = 27;
    static constexpr int kJumpToExtraScene = 29;

    explicit CSceneFactory(CApp* owner) : mediator<CApp>(owner) {}

    // The kind's scene with its owner set; null for a kind without a scene (those still to come among
    // them) or when it cannot be made.
    QuonGameSDK4th::GameBase::ITask* Create(int kind) override;
    // Null is ignored.
    void Release(QuonGameSDK4th::GameBase::ITask* task) override { delete task; }
};
