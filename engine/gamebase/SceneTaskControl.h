// The scene command queue: a stack of scenes made by a factory, changed by commands that take effect together
// at the next update, through a screen transition.
#pragma once

#include "engine/gamebase/TaskControlWithTrans.h"

#include <cstdint>
#include <vector>

namespace QuonGameSDK4th::GameBase {

enum SceneCommandCode : int32_t {
    kSceneJump = 0,
    kSceneCall = 1,
    kSceneCallFast = 2,
    kSceneReturn = 3,
    kSceneClear = 4,
    kSceneTransition = 5,
    kSceneEndTransition = 6,
};

struct SceneCommand {
    int32_t code = kSceneJump;
    // Scene kinds of a jump or a call.
    std::vector<int32_t> kinds;
    // Transition number and length of a transition command.
    int32_t type = 0;
    int32_t frames = 0;
};

struct SceneStackEntry {
    int32_t kind = 0;
    // The scene was kept suspended (a fast call) and is resumed on return, not made again.
    bool resume = false;
    // The kept scene's id in the inner list.
    int32_t id = 0;
};

// A scene's id in the inner list is its kind, unless a scene kept beneath by a fast call holds that id: the
// new one then takes a spare id from the top of the range, so that a screen can fast-call another of its own
// kind. Owners never make or delete scenes: they post a scene command followed by a transition command, and
// the next Update applies them in one batch, since the inner list changes its content only when a transition
// starts. Game thread only.
class CSceneTaskControl : public ITask {
public:
    CSceneTaskControl() = default;
    CSceneTaskControl(const CSceneTaskControl&) = delete;
    CSceneTaskControl& operator=(const CSceneTaskControl&) = delete;
    // Every scene goes back to the factory.
    ~CSceneTaskControl() override;

    void Init() override {}
    // Runs the posted commands, those posted meanwhile too, then updates the scenes.
    void Update() override;
    void Draw() override { m_Inner.Draw(); }
    void Refresh() override { m_Inner.Refresh(); }
    void OnSuspend() override { m_Inner.OnSuspend(); }
    void OnResume() override { m_Inner.OnResume(); }
    void OnRemove() override {}
    void Draw2() override { m_Inner.Draw2(); }
    virtual bool BeginMotionBlur(int level) { return m_Inner.BeginMotionBlur(level); }
    virtual void EndMotionBlur(int frames) { m_Inner.EndMotionBlur(frames); }
    virtual void ReleaseMotionBlur() { m_Inner.ReleaseMotionBlur(); }
    virtual bool IsMotionBlur() { return m_Inner.IsMotionBlur(); }

    // The current scene leaves and the kind's scene is made.
    void JumpScene(int kind);
    // The current scene leaves and is made again on return.
    void CallScene(int kind);
    // The current scene stays, suspended, and is resumed on return.
    void CallFastScene(int kind);
    void ReturnScene();
    bool SetTransition(int type, int frames);
    // Also while a transition command waits for the next Update.
    bool IsTransition() { return m_Inner.IsTransition() || m_TransitionPending; }
    // The scenes kept suspended by fast calls go at once; the current scene stays.
    void ClearSceneStack();

    // The owner hands it the transition factory.
    CTaskControlWithTrans& GetTaskControl() { return m_Inner; }

    // Set by the owner after construction; makes and takes back every scene.
    ITaskFactory* m_pFactory = nullptr;
    // Owners that need several kinds in one command append records here directly.
    std::vector<SceneCommand> m_Commands;
    // Set with a transition command, by SetTransition or by owners that post records themselves.
    bool m_TransitionPending = false;

private:
    void _ExecuteCommands();
    void _Execute(const SceneCommand& command);
    void _RemoveCurrent();
    void _Start(int32_t kind);
    int32_t _FreeId(int32_t kind);
    void _PushCurrent(bool resume) { m_SceneStack.push_back({m_CurrentKind, resume, m_CurrentId}); }

    CTaskControlWithTrans m_Inner;
    // The top is the back.
    std::vector<SceneStackEntry> m_SceneStack;
    bool m_HasCurrent = false;
    int32_t m_CurrentKind = 0;
    int32_t m_CurrentId = 0;
};

} // namespace QuonGameSDK4th::GameBase
