// The scaling and rotation arguments of a script call, read the same way for every sprite kind.
#pragma once

#include "engine/gamebase/Squirrel.h"
#include "engine/gameframe/GameScriptSprite.h"

namespace QuonGameSDK4th::GameFrameWithScript {

// Arguments 1 to 4: scale x, scale y, centre x, centre y.
inline void ReadScaleArguments(GameBase::CSquirrel* sq, CGameScript_DrawProperty& p) {
    p.scaleX = sq->GetFloat(1);
    p.scaleY = sq->GetFloat(2);
    p.scaleCenterX = sq->GetInt(3);
    p.scaleCenterY = sq->GetInt(4);
}

// Arguments 1 to 5: the angles about x, y and z, centre x, centre y.
inline void ReadRotateArguments(GameBase::CSquirrel* sq, CGameScript_DrawProperty& p) {
    p.rotateX = sq->GetInt(1);
    p.rotateY = sq->GetInt(2);
    p.rotateZ = sq->GetInt(3);
    p.rotateCenterX = sq->GetInt(4);
    p.rotateCenterY = sq->GetInt(5);
}

} // namespace QuonGameSDK4th::GameFrameWithScript
