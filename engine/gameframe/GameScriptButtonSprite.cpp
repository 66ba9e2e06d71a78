// The script button sprite.
#include "engine/gameframe/GameScriptButtonSprite.h"

#include "engine/base/math/MathHelpers.h"

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Turns a picture into a clickable sprite by loading it from the texture pool and building a
// button over its cells. Load comes first, and the other calls then go on to m_Button, each
// checking that it exists. Scale, rotation and bright live in m_Property and reach the button as a
// matrix and a color when it is drawn. UpdateInput hands it the pointer, and Update runs its
// automatic push-up.
constexpr int kOutside = -9999;

struct ButtonType {
    // Picks CButtonEx in place of CButton.
    bool extended;
    bool autoPushUp;
    bool pushIntersect;
};

// The row index is the type number scripts pass, so rows must keep their order. Type 4, for
// example, reads {true, true, false}: a CButtonEx that pushes up by itself.
constexpr ButtonType kButtonTypes[] = {
    {false, false, false}, {false, true, false}, {false, false, true},
    {true, false, false},  {true, true, false},  {true, false, true},
};

} // namespace

bool CGameScript_ButtonSpriteTask::Load(int type, const std::string& fileName, bool colorKey, int cols,
                                        int rows, const int (&cells)[10]) {
    // The old button and picture go before anything can fail, so a failed load never leaves the
    // former button working.
    Release();
    if (m_Pool == nullptr) {
        return false;
    }
    m_Image = m_Pool->Load(fileName, colorKey);
    if (m_Image == nullptr) {
        return false;
    }
    if (type >= 0 && type < static_cast<int>(std::size(kButtonTypes))) {
        const ButtonType& kind = kButtonTypes[type];
        std::unique_ptr<GameBase::CButton> button =
            kind.extended ? std::make_unique<GameBase::CButtonEx>() : std::make_unique<GameBase::CButton>();
        if (!button->Create(m_Image, cols, rows, cells[0], cells[1], cells[2], cells[3], cells[4], cells[5],
                            cells[6], cells[7], cells[8], cells[9])) {
            // m_Button is still empty here, so this only gives the picture back to the pool.
            Release();
            return false;
        }
        button->SetAutoPushUp(kind.autoPushUp);
        button->SetEnablePushIntersect(kind.pushIntersect);
        button->SetEnableIntersect(true);
        m_Button = std::move(button);
    }
    // The size is asked of m_Button, so this has to follow the move above; without a button it
    // stays 0 by 0.
    int width = 0, height = 0;
    GetSize(&width, &height);
    m_Property.Reset(width, height);
    // A reload switches input on again even if it was off before.
    m_InputEnabled = true;
    m_Type = type;
    return true;
}

// Drops the button before the picture it was created with. Clearing m_Image makes a second call
// harmless, which matters because both Load and the destructor call this.
void CGameScript_ButtonSpriteTask::Release() {
    m_Button.reset();
    if (m_Image != nullptr && m_Pool != nullptr) {
        m_Pool->Release(m_Image);
    }
    m_Image = nullptr;
}

void CGameScript_ButtonSpriteTask::Update() {
    if (m_Button) {
        m_Button->UpdateAutoPushUp();
    }
}

void CGameScript_ButtonSpriteTask::Draw() {
    if (m_Button) {
        Matrix matrix;
        m_Property.BuildMatrix(&matrix);
        m_Button->DrawWithMatrix(m_Property.GetColor(), matrix);
    }
}

void CGameScript_ButtonSpriteTask::DrawWithMatrix(const Matrix& outer, int alpha) {
    if (m_Button) {
        Matrix own, matrix;
        m_Property.BuildMatrix(&own);
        Base::Math::MatrixMultiply(&matrix, &own, &outer);
        // With a bright of 200 and an alpha of 128 this gives 25600 / 255 = 100, and the color
        // becomes 0x64FFFFFF: white with the product as its alpha.
        const uint32_t bright = static_cast<uint32_t>(m_Property.bright * alpha / 255) & 0xFF;
        m_Button->DrawWithMatrix(bright << 24 | 0x00FFFFFFu, matrix);
    }
}

void CGameScript_ButtonSpriteTask::Refresh() {
    if (m_Button) {
        m_Button->Recreate();
    }
}

void CGameScript_ButtonSpriteTask::UpdateInput(bool clicked, int x, int y) {
    if (!m_Button) {
        return;
    }
    if (m_InputEnabled) {
        m_Button->UpdateInput(x, y, clicked);
    } else {
        // The button is still fed while input is off; skipping the call would leave it with the
        // last pointer it was given.
        m_Button->UpdateInput(kOutside, kOutside, false);
    }
}

void CGameScript_ButtonSpriteTask::SetPos(int x, int y) {
    if (m_Button) {
        m_Button->SetPos(x, y);
    }
}

void CGameScript_ButtonSpriteTask::GetPos(int* x, int* y) {
    *x = 0;
    *y = 0;
    if (m_Button) {
        m_Button->GetPos(x, y);
    }
}

void CGameScript_ButtonSpriteTask::GetSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (m_Button) {
        m_Button->GetSize(width, height);
    }
}

CGameScript_ButtonSpriteTask::RECT CGameScript_ButtonSpriteTask::GetRect() {
    return m_Button ? m_Button->GetRect() : RECT{};
}

void CGameScript_ButtonSpriteTask::PushDown() {
    if (m_Button) {
        m_Button->PushDown();
    }
}

void CGameScript_ButtonSpriteTask::PushUp() {
    if (m_Button) {
        m_Button->PushUp();
    }
}

void CGameScript_ButtonSpriteTask::Disable() {
    if (m_Button) {
        m_Button->Disable();
    }
}

bool CGameScript_ButtonSpriteTask::IsIntersect() {
    return m_Button && m_Button->IsIntersect();
}

bool CGameScript_ButtonSpriteTask::IsIntersectMouse(int x, int y) {
    return m_Button && m_Button->IsIntersectMouse(x, y);
}

bool CGameScript_ButtonSpriteTask::IsIntersectFirst() {
    return m_Button && m_Button->IsIntersectFirst();
}

bool CGameScript_ButtonSpriteTask::IsPush() {
    return m_Button && m_Button->IsPush();
}

bool CGameScript_ButtonSpriteTask::IsPushDown() {
    return m_Button && m_Button->IsPushDown();
}

bool CGameScript_ButtonSpriteTask::IsPushUp() {
    return m_Button && m_Button->IsPushUp();
}

bool CGameScript_ButtonSpriteTask::IsDisable() {
    return m_Button && m_Button->IsDisable();
}

} // namespace QuonGameSDK4th::GameFrameWithScript
