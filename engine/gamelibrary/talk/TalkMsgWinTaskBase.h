// The base of the message window task: a task of the message manager that answers its input question.
#pragma once

#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Task.h"

namespace QuonGameSDK4th::GameLibrary {

class CTalkMessageManager;

class ITalkMsgWinTaskBase : public GameBase::ITask, public Base::Template::mediator<CTalkMessageManager> {
public:
    explicit ITalkMsgWinTaskBase(CTalkMessageManager* owner) : mediator(owner) {}

    // Feeds the window's buttons with the pointer; true when the pointer or the click landed on the window's
    // controls.
    virtual bool UpdateButtons(int x, int y, bool click) = 0;
};

} // namespace QuonGameSDK4th::GameLibrary
