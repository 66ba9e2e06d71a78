// The script frame's scene factory: the scene of each built-in kind, user kinds through the host's factory.
#pragma once

#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Task.h"

#include <memory>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {

class CGameFrameWithScript;
class IExecuteScene;

// Kind -n is the user factory's kind n (nothing without one). Kinds without a scene of their own yet, and
// 13 and above, make nothing.
class CGameFrameWithScript_InnerTaskFactory : public GameBase::ITaskFactory,
                                              public Base::Template::mediator<CGameFrameWithScript> {
public:
    explicit CGameFrameWithScript_InnerTaskFactory(CGameFrameWithScript* frame);
    CGameFrameWithScript_InnerTaskFactory(const CGameFrameWithScript_InnerTaskFactory&) = delete;
    CGameFrameWithScript_InnerTaskFactory& operator=(const CGameFrameWithScript_InnerTaskFactory&) = delete;
    ~CGameFrameWithScript_InnerTaskFactory() override;

    // A script scene (kind 0) takes the frame's pending script file and function.
    GameBase::ITask* Create(int kind) override;
    // A scene this factory made is deleted; any other task goes to the user factory.
    void Release(GameBase::ITask* task) override;

    void SetUserFactory(GameBase::ITaskFactory* factory) { m_UserFactory = factory; }
    GameBase::ITaskFactory* GetUserFactory() const { return m_UserFactory; }

private:
    std::vector<std::unique_ptr<IExecuteScene>> m_Created;
    GameBase::ITaskFactory* m_UserFactory = nullptr;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
