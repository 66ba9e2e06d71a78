// Pushing one value read from an object the script named by id, or the neutral value when it has none.
#pragma once

#include "engine/gamebase/Squirrel.h"

namespace QuonGameSDK4th::GameFrameWithScript {

template <typename T, typename Read>
int PushIntOf(GameBase::CSquirrel* sq, T* object, Read read) {
    sq->PushInt(object != nullptr ? static_cast<int>(read(*object)) : 0);
    return 1;
}

template <typename T, typename Read>
int PushFloatOf(GameBase::CSquirrel* sq, T* object, Read read) {
    sq->PushFloat(object != nullptr ? static_cast<float>(read(*object)) : 0.0f);
    return 1;
}

template <typename T, typename Read>
int PushBoolOf(GameBase::CSquirrel* sq, T* object, Read read) {
    sq->PushBool(object != nullptr && read(*object));
    return 1;
}

} // namespace QuonGameSDK4th::GameFrameWithScript
