// The scene command queue.
#include "engine/gamebase/SceneTaskControl.h"

#include <limits>

namespace QuonGameSDK4th::GameBase {

// Applies scene changes in the order they were posted, on top of an inner task list that holds the
// scenes themselves. Methods such as JumpScene only append a record; Update walks the records
// through _Execute and then updates the scenes. The three m_Current fields and m_HasCurrent
// describe the running scene, while m_SceneStack holds what a return goes back to: a suspended
// scene to resume, or a kind to make again.
CSceneTaskControl::~CSceneTaskControl() {
    m_Inner.Clear();
}

// The flag is cleared after the walk because a transition posted before or during it has run by
// then; from here on IsTransition relies on the inner list alone.
void CSceneTaskControl::Update() {
    _ExecuteCommands();
    m_TransitionPending = false;
    m_Inner.Update();
}

void CSceneTaskControl::JumpScene(int kind) {
    m_Commands.push_back({kSceneJump, {kind}});
}

void CSceneTaskControl::CallScene(int kind) {
    m_Commands.push_back({kSceneCall, {kind}});
}

void CSceneTaskControl::CallFastScene(int kind) {
    m_Commands.push_back({kSceneCallFast, {kind}});
}

void CSceneTaskControl::ReturnScene() {
    m_Commands.push_back({kSceneReturn, {}});
}

bool CSceneTaskControl::SetTransition(int type, int frames) {
    m_TransitionPending = true;
    m_Commands.push_back({kSceneTransition, {}, type, frames});
    return true;
}

// Works at once instead of through the queue, so a return that is already posted may find the
// stack empty. Entries without resume have no task of their own and are just dropped.
void CSceneTaskControl::ClearSceneStack() {
    for (const SceneStackEntry& entry : m_SceneStack) {
        if (entry.resume) {
            m_Inner.RemoveTaskNowById(entry.id);
        }
    }
    m_SceneStack.clear();
}

void CSceneTaskControl::_ExecuteCommands() {
    // By index, each command copied out: a scene's Init may post more, which run in this same walk.
    for (size_t i = 0; i < m_Commands.size(); ++i) {
        // A push_back during _Execute can move the vector's storage, which would leave a reference
        // dangling.
        const SceneCommand command = m_Commands[i];
        _Execute(command);
    }
    m_Commands.clear();
}

void CSceneTaskControl::_Execute(const SceneCommand& command) {
    const std::vector<int32_t>& kinds = command.kinds;
    switch (command.code) {
    case kSceneJump:
        if (!kinds.empty()) {
            _RemoveCurrent();
            _Start(kinds.front());
        }
        break;
    case kSceneCall:
    case kSceneCallFast:
        // A call without kinds (a record posted directly, a saved game's empty stack) changes nothing.
        if (kinds.empty()) {
            break;
        }
        // The push reads the current kind and id, so it has to come before _Start overwrites them.
        if (m_HasCurrent) {
            if (command.code == kSceneCall) {
                _PushCurrent(false);
                _RemoveCurrent();
            } else {
                _PushCurrent(true);
                m_Inner.SuspendTaskById(m_CurrentId);
            }
        }
        // Kinds 5, 6, 7 put 5 and then 6 on the stack, so returns make 6 first and 5 after it.
        for (size_t i = 0; i + 1 < kinds.size(); ++i) {
            m_SceneStack.push_back({kinds[i], false});
        }
        _Start(command.code == kSceneCall ? kinds.front() : kinds.back());
        break;
    case kSceneReturn:
        _RemoveCurrent();
        if (m_SceneStack.empty()) {
            m_HasCurrent = false;
            break;
        }
        {
            // Copied, since pop_back ends the life of the entry.
            const SceneStackEntry top = m_SceneStack.back();
            m_SceneStack.pop_back();
            if (top.resume) {
                m_CurrentKind = top.kind;
                m_CurrentId = top.id;
                m_HasCurrent = true;
                m_Inner.ResumeTaskById(top.id);
            } else {
                _Start(top.kind);
            }
        }
        break;
    case kSceneClear:
        m_Inner.RemoveAllTask();
        m_SceneStack.clear();
        m_HasCurrent = false;
        break;
    case kSceneTransition:
        // A failing effect still applies the changes, as a cut.
        m_Inner.StartTransition(command.type, command.frames);
        break;
    case kSceneEndTransition:
        m_Inner.EndTransition();
        break;
    default:
        break;
    }
}

// Leaves m_HasCurrent set: the caller must then start or resume another scene, or clear the flag
// itself.
void CSceneTaskControl::_RemoveCurrent() {
    if (m_HasCurrent) {
        m_Inner.RemoveTaskById(m_CurrentId);
    }
}

void CSceneTaskControl::_Start(int32_t kind) {
    m_CurrentKind = kind;
    m_CurrentId = _FreeId(kind);
    m_HasCurrent = true;
    m_Inner.AddTaskFromFactory(kind, m_CurrentId, m_pFactory);
}

// If kind 7 is asked for while id 7 is held, the result is 2147483647, or 2147483646 if that one
// is held too.
int32_t CSceneTaskControl::_FreeId(int32_t kind) {
    // A scene kept beneath by a fast call still holds its id; one that is leaving has freed it already.
    int32_t id = kind;
    for (int32_t spare = std::numeric_limits<int32_t>::max(); m_Inner.IsExistTaskById(id); --spare) {
        id = spare;
    }
    return id;
}

} // namespace QuonGameSDK4th::GameBase
