// The scenes that leave the story or the title for another state: they fade the sound out, reset the talk
// managers where the next state needs it, wait until no transition is pending and then jump on; the exit
// scene closes the application instead.
#pragma once

#include "game/app/GameTask.h"

class CJumpSceneBase : public IGameTask {
public:
    // Waits for the transition, then acts once: the jump it queues marks a transition pending.
    void Update() override;
    // Opaque black, the target of the fade that usually brings this scene in.
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

protected:
    // The three ways in.
    void _FadeSound();
    void _StopAll();
    void _StopTalkSounds(bool playView);
    void _ResetTalkManagers();
    virtual void _Act() = 0;
};

class CJumpToExitScene : public CJumpSceneBase {
public:
    void Init() override { _FadeSound(); }

protected:
    // Without the close question.
    void _Act() override;
};

class CJumpToTitleScene : public CJumpSceneBase {
public:
    void Init() override { _StopAll(); }

protected:
    void _Act() override;
};

class CJumpToGameMainScene : public CJumpSceneBase {
public:
    void Init() override { _FadeSound(); }

protected:
    void _Act() override;
};

class CJumpToGameMainPlayViewScene : public CJumpSceneBase {
public:
    void Init() override;

protected:
    void _Act() override;
};

class CJumpToGameMainSkipTitleScene : public CJumpSceneBase {
public:
    void Init() override { _FadeSound(); }

protected:
    void _Act() override;
};

class CJumpToGameMainRestoreScene : public CJumpSceneBase {
public:
    void Init() override { _StopAll(); }

protected:
    void _Act() override;
};

class CJumpToGameMainRestoreSelectionScene : public CJumpSceneBase {
public:
    void Init() override { _StopAll(); }

protected:
    void _Act() override;
};

class CJumpToExtraScene : public CJumpSceneBase {
public:
    void Init() override { _FadeSound(); }

protected:
    void _Act() override;
};
