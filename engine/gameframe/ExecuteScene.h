// The base of every screen of the script frame: a task that knows its frame.
#pragma once

#include "engine/base/file/Archive.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Task.h"

namespace QuonGameSDK4th::GameFrameWithScript {

class CGameFrameWithScript;

// The frame's scene factory sets the owner right after construction. Scenes keep no saved state of their
// own: the frame saves through the game data.
class IExecuteScene : public GameBase::ITask,
                      public Base::Template::mediator<CGameFrameWithScript>,
                      public Base::File::ISerialize {
public:
    void Draw2() override { Draw(); }
    void Serialize(Base::File::IArchive&) override {}
};

} // namespace QuonGameSDK4th::GameFrameWithScript
