// The button-sprite script functions, and the per-frame walk that hands the buttons the pointer.
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gameframe/GameScript.h"
#include "engine/gameframe/GameScriptDrawArguments.h"
#include "engine/gameframe/GameScriptResults.h"

namespace QuonGameSDK4th::GameFrameWithScript {

using Button = CGameScript_ButtonSpriteTask;

namespace {

// Used for both coordinates to tell a button that the pointer is nowhere near it. It only works as
// long as no button's rectangle reaches that far, since the value goes through the same rectangle
// test as a real position.
constexpr int kOutside = -9999;

} // namespace

// Walks the pool in its own order and lets the first live button whose rectangle holds the pointer
// claim it. Say A, B and C are in that order and the pointer is inside B and C: A gets the real
// input but makes no claim, B gets it and claims, and C is told there is no click and a pointer at
// -9999, -9999. The order is that of the pool, not the id order used for drawing.
void CGameScript::_UpdateButtonInput() {
    // Starts outside so that, without a mouse, the buttons see a far-off pointer instead of an
    // unset one.
    Base::Math::Point mouse{kOutside, kOutside};
    if (m_Mouse != nullptr) {
        m_Mouse->GetPos(&mouse.x, &mouse.y);
    }
    const bool clicked = m_VirtualKey != nullptr && m_VirtualKey->IsPush(0);
    bool claimed = false;
    for (const auto& entry : m_ButtonSpritePool.GetEntries()) {
        // A button released since the last sweep is still in the pool. It must neither take input
        // nor claim the pointer from a live button after it.
        if (entry.released) {
            continue;
        }
        if (claimed) {
            // Buttons after the claiming one still get a call. If they were skipped, they would
            // not hear that the pointer now belongs to another button.
            entry.task->UpdateInput(false, kOutside, kOutside);
            continue;
        }
        entry.task->UpdateInput(clicked, mouse.x, mouse.y);
        // The rectangle alone decides the claim. A button whose input the script has switched off
        // still keeps the pointer from those after it.
        claimed = Base::Math::IsPointInRect(entry.task->GetRect(), mouse);
    }
}

// Arguments 0 to 5 are the id, type, file, color key flag, columns and rows. Ten cell numbers
// follow as arguments 6 to 15, and the result tells whether the load worked.
int CGameScript::_LoadButtonSprite(CSquirrel* sq) {
    const int type = sq->GetInt(1);
    const std::string file = sq->GetString(2);
    const bool colorKey = sq->GetBool(3);
    const int cols = sq->GetInt(4);
    const int rows = sq->GetInt(5);
    // The array lives only for the length of this call, so the task must not hold on to the
    // pointer after Load returns.
    int cells[10];
    for (int i = 0; i < 10; ++i) {
        // The cells start right after the row count: i = 0 reads argument 6 and i = 9 reads
        // argument 15.
        cells[i] = sq->GetInt(6 + i);
    }
    const bool loaded =
        _LoadObject(m_ButtonSpritePool, sq->GetInt(0), std::make_unique<Button>(m_TexturePool),
                    [&](Button& task) { return task.Load(type, file, colorKey, cols, rows, cells); });
    sq->PushBool(loaded);
    return 1;
}

int CGameScript::_IsEnableButtonSprite(CSquirrel* sq) {
    sq->PushBool(_FindButtonSprite(sq) != nullptr);
    return 1;
}

// Also bound as the alpha-mode name: it never switches the alpha hit test.
int CGameScript::_SetButtonSpriteEnableIntersect(CSquirrel* sq) {
    // Only stores the flag on the button. _UpdateButtonInput doesn't look at it and goes on
    // calling UpdateInput for the button.
    if (Button* button = _FindButtonSprite(sq)) {
        button->m_InputEnabled = sq->GetBool(1);
    }
    return 0;
}

int CGameScript::_GetButtonSpriteEnableIntersect(CSquirrel* sq) {
    return PushBoolOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_InputEnabled; });
}

// Lets the script work the button without the mouse. Like _PushUpButtonSprite and
// _DisableButtonSprite, it reports nothing back, even when the id has no button.
int CGameScript::_PushDownButtonSprite(CSquirrel* sq) {
    if (Button* button = _FindButtonSprite(sq)) {
        button->PushDown();
    }
    return 0;
}

int CGameScript::_PushUpButtonSprite(CSquirrel* sq) {
    if (Button* button = _FindButtonSprite(sq)) {
        button->PushUp();
    }
    return 0;
}

int CGameScript::_DisableButtonSprite(CSquirrel* sq) {
    if (Button* button = _FindButtonSprite(sq)) {
        button->Disable();
    }
    return 0;
}

// Tests a point chosen by the script, not the pointer handed out by _UpdateButtonInput. The claim
// therefore plays no part, and two overlapping buttons can both answer true for one point.
int CGameScript::_IsIntersectButtonSprite(CSquirrel* sq) {
    const int x = sq->GetInt(1);
    const int y = sq->GetInt(2);
    return PushBoolOf(sq, _FindButtonSprite(sq), [&](Button& b) { return b.IsIntersectMouse(x, y); });
}

int CGameScript::_SetButtonSpritePos(CSquirrel* sq) {
    if (Button* button = _FindButtonSprite(sq)) {
        // The position goes through the button's own methods here and in the getters, whereas
        // plain sprites have their property fields written directly.
        button->SetPos(sq->GetInt(1), sq->GetInt(2));
    }
    return 0;
}

int CGameScript::_SetButtonSpriteBright(CSquirrel* sq) {
    if (Button* button = _FindButtonSprite(sq)) {
        button->SetBright(sq->GetInt(1));
    }
    return 0;
}

int CGameScript::_SetButtonSpriteScale(CSquirrel* sq) {
    if (Button* button = _FindButtonSprite(sq)) {
        // Fills the button's properties with the same helper that plain sprites use, so both
        // script functions take their scale arguments in the same layout.
        ReadScaleArguments(sq, button->m_Property);
    }
    return 0;
}

int CGameScript::_SetButtonSpriteRotate(CSquirrel* sq) {
    if (Button* button = _FindButtonSprite(sq)) {
        ReadRotateArguments(sq, button->m_Property);
    }
    return 0;
}

int CGameScript::_GetButtonSpriteWidth(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) {
        int width = 0, height = 0;
        b.GetSize(&width, &height);
        return width;
    });
}

int CGameScript::_GetButtonSpriteHeight(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) {
        int width = 0, height = 0;
        b.GetSize(&width, &height);
        return height;
    });
}

int CGameScript::_GetButtonSpritePosX(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) {
        int x = 0, y = 0;
        b.GetPos(&x, &y);
        return x;
    });
}

int CGameScript::_GetButtonSpritePosY(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) {
        int x = 0, y = 0;
        b.GetPos(&x, &y);
        return y;
    });
}

// Takes no point from the script. The button answers from its own state, and within a frame its
// input was handed over before the script woke.
int CGameScript::_IsIntersectMouseButtonSprite(CSquirrel* sq) {
    return PushBoolOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.IsIntersect(); });
}

int CGameScript::_IsIntersectMouseButtonSpriteFirst(CSquirrel* sq) {
    return PushBoolOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.IsIntersectFirst(); });
}

int CGameScript::_IsPushButtonSprite(CSquirrel* sq) {
    return PushBoolOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.IsPush(); });
}

int CGameScript::_IsPushDownButtonSprite(CSquirrel* sq) {
    return PushBoolOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.IsPushDown(); });
}

int CGameScript::_IsPushUpButtonSprite(CSquirrel* sq) {
    return PushBoolOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.IsPushUp(); });
}

int CGameScript::_IsDisableButtonSprite(CSquirrel* sq) {
    return PushBoolOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.IsDisable(); });
}

// This getter and those below read the property fields directly, and a missing button gives 0.
int CGameScript::_GetButtonSpriteBright(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_Property.bright; });
}

int CGameScript::_GetButtonSpriteScaleCenterX(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_Property.scaleCenterX; });
}

int CGameScript::_GetButtonSpriteScaleCenterY(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_Property.scaleCenterY; });
}

int CGameScript::_GetButtonSpriteRotateX(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_Property.rotateX; });
}

int CGameScript::_GetButtonSpriteRotateY(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_Property.rotateY; });
}

int CGameScript::_GetButtonSpriteRotateZ(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_Property.rotateZ; });
}

int CGameScript::_GetButtonSpriteRotateCenterX(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_Property.rotateCenterX; });
}

int CGameScript::_GetButtonSpriteRotateCenterY(CSquirrel* sq) {
    return PushIntOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_Property.rotateCenterY; });
}

// The scales need the float variant of the push helper, since the integer one would lose the
// fraction.
int CGameScript::_GetButtonSpriteScaleX(CSquirrel* sq) {
    return PushFloatOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_Property.scaleX; });
}

int CGameScript::_GetButtonSpriteScaleY(CSquirrel* sq) {
    return PushFloatOf(sq, _FindButtonSprite(sq), [](Button& b) { return b.m_Property.scaleY; });
}

} // namespace QuonGameSDK4th::GameFrameWithScript
