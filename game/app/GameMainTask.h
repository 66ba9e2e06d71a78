// The base of the story's sub-scenes: a task that reaches the story scene through its owner.
#pragma once

#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Task.h"

class CGameMainScene;

class IGameMainTask : public QuonGameSDK4th::GameBase::ITask,
                      public QuonGameSDK4th::Base::Template::mediator<CGameMainScene> {};
