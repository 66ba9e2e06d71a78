// The base of the message manager's tasks that take no input question of their own.
#pragma once

#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Task.h"

namespace QuonGameSDK4th::GameLibrary {

class CTalkMessageManager;

class ITalkMsgTaskBase : public GameBase::ITask, public Base::Template::mediator<CTalkMessageManager> {
public:
    explicit ITalkMsgTaskBase(CTalkMessageManager* owner) : mediator(owner) {}
};

} // namespace QuonGameSDK4th::GameLibrary
