// The divide-sprite script functions.
#include "engine/gameframe/GameScript.h"
#include "engine/gameframe/GameScriptDrawArguments.h"
#include "engine/gameframe/GameScriptResults.h"

namespace QuonGameSDK4th::GameFrameWithScript {

using Divide = CGameScript_DivideSpriteTask;

// Lets scripts load divide sprites, change them and read them back by id. Argument 0 is the id,
// the values follow from 1, and the return value is the number of results pushed. Setters look the
// sprite up and quietly ignore an id that is not found. Getters pass the lookup's result and a
// small lambda to a Push helper that produces the answer. State sits in the sprite's m_Property,
// m_CellX and m_CellY, which its drawing code reads later.
int CGameScript::_LoadDivideSprite(CSquirrel* sq) {
    const std::string file = sq->GetString(1);
    const bool colorKey = sq->GetBool(2);
    const int cols = sq->GetInt(3);
    const int rows = sq->GetInt(4);
    // The loader lambda holds the locals above by reference, so it must run before this function
    // returns and must not be stored.
    const bool loaded =
        _LoadObject(m_DivideSpritePool, sq->GetInt(0), std::make_unique<Divide>(m_TexturePool),
                    [&](Divide& task) { return task.Load(file, colorKey, cols, rows); });
    sq->PushBool(loaded);
    return 1;
}

int CGameScript::_IsEnableDivideSprite(CSquirrel* sq) {
    sq->PushBool(_FindDivideSprite(sq) != nullptr);
    return 1;
}

// Stores the cell without a range check, since the grid clamps it at drawing time.
int CGameScript::_SetDivideSpriteNum(CSquirrel* sq) {
    if (Divide* sprite = _FindDivideSprite(sq)) {
        sprite->m_CellX = sq->GetInt(1);
        sprite->m_CellY = sq->GetInt(2);
    }
    return 0;
}

int CGameScript::_SetDivideSpriteLinear(CSquirrel* sq) {
    if (Divide* sprite = _FindDivideSprite(sq)) {
        sprite->m_Property.linear = sq->GetBool(1);
    }
    return 0;
}

int CGameScript::_SetDivideSpritePos(CSquirrel* sq) {
    if (Divide* sprite = _FindDivideSprite(sq)) {
        sprite->m_Property.x = sq->GetInt(1);
        sprite->m_Property.y = sq->GetInt(2);
    }
    return 0;
}

int CGameScript::_SetDivideSpriteBright(CSquirrel* sq) {
    if (Divide* sprite = _FindDivideSprite(sq)) {
        // Bright goes through the sprite's setter, unlike the position, which is written straight
        // into the fields.
        sprite->SetBright(sq->GetInt(1));
    }
    return 0;
}

// The reader takes arguments 1 to 4, leaving 0 for the id: (id, 2.0, 0.5, 16, 16) doubles the
// width, halves the height and scales about (16, 16).
int CGameScript::_SetDivideSpriteScale(CSquirrel* sq) {
    if (Divide* sprite = _FindDivideSprite(sq)) {
        ReadScaleArguments(sq, sprite->m_Property);
    }
    return 0;
}

int CGameScript::_SetDivideSpriteRotate(CSquirrel* sq) {
    if (Divide* sprite = _FindDivideSprite(sq)) {
        ReadRotateArguments(sq, sprite->m_Property);
    }
    return 0;
}

// The lookup may give null and is passed on as it is. The lambda takes a reference, so PushBoolOf
// has to deal with null before calling it; the same holds for the Int and Float helpers below.
int CGameScript::_IsDivideSpriteLinear(CSquirrel* sq) {
    return PushBoolOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.linear; });
}

// Gives the width of one grid cell. It comes from the grid, not from m_Property, so the sprite's
// scale does not change it.
int CGameScript::_GetDivideSpriteWidth(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) {
        int width = 0, height = 0;
        s.GetCellSize(&width, &height);
        return width;
    });
}

int CGameScript::_GetDivideSpriteHeight(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) {
        int width = 0, height = 0;
        s.GetCellSize(&width, &height);
        return height;
    });
}

// Reads back the number as it was set, not the clamped one: after asking for column 12 of a
// 10-column grid this still answers 12.
int CGameScript::_GetDivideSpriteNumX(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_CellX; });
}

int CGameScript::_GetDivideSpriteNumY(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_CellY; });
}

int CGameScript::_GetDivideSpritePosX(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.x; });
}

int CGameScript::_GetDivideSpritePosY(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.y; });
}

int CGameScript::_GetDivideSpriteBright(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.bright; });
}

// Until a script sets it, this is the middle of a cell, put there by Load.
int CGameScript::_GetDivideSpriteScaleCenterX(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.scaleCenterX; });
}

int CGameScript::_GetDivideSpriteScaleCenterY(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.scaleCenterY; });
}

int CGameScript::_GetDivideSpriteRotateX(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.rotateX; });
}

int CGameScript::_GetDivideSpriteRotateY(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.rotateY; });
}

int CGameScript::_GetDivideSpriteRotateZ(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.rotateZ; });
}

int CGameScript::_GetDivideSpriteRotateCenterX(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.rotateCenterX; });
}

int CGameScript::_GetDivideSpriteRotateCenterY(CSquirrel* sq) {
    return PushIntOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.rotateCenterY; });
}

// Scales are floats and need the float helper; an int result would cut 1.5 down to 1.
int CGameScript::_GetDivideSpriteScaleX(CSquirrel* sq) {
    return PushFloatOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.scaleX; });
}

int CGameScript::_GetDivideSpriteScaleY(CSquirrel* sq) {
    return PushFloatOf(sq, _FindDivideSprite(sq), [](Divide& s) { return s.m_Property.scaleY; });
}

} // namespace QuonGameSDK4th::GameFrameWithScript
