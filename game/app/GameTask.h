// The base of the game's top-level scenes: a task that reaches the application through its owner.
#pragma once

#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Task.h"

class CApp;

class IGameTask : public QuonGameSDK4th::GameBase::ITask,
                  public QuonGameSDK4th::Base::Template::mediator<CApp> {};
