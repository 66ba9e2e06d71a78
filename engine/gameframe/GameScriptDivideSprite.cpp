// The script divide sprite.
#include "engine/gameframe/GameScriptDivideSprite.h"

#include "engine/base/math/MathHelpers.h"

namespace QuonGameSDK4th::GameFrameWithScript {

// Draws one cell of a gridded picture with the sprite's own matrix, alone or combined with an
// outer one. Load fills m_Grid and resets the property and cell; both draw calls then build a
// matrix and color and meet in _Draw.
void CGameScript_DivideSpriteTask::Draw() {
    if (!m_Loaded || m_Property.bright == 0) {
        return;
    }
    Matrix matrix;
    m_Property.BuildMatrix(&matrix);
    _Draw(matrix, m_Property.GetColor());
}

void CGameScript_DivideSpriteTask::DrawWithMatrix(const Matrix& outer, int alpha) {
    if (!m_Loaded || m_Property.bright == 0) {
        return;
    }
    Matrix own, matrix;
    m_Property.BuildMatrix(&own);
    Base::Math::MatrixMultiply(&matrix, &own, &outer);
    // A bright of 255 with an alpha of 128 gives 128, so the color is 0x80FFFFFF.
    const uint32_t bright = static_cast<uint32_t>(m_Property.bright * alpha / 255) & 0xFF;
    _Draw(matrix, bright << 24 | 0x00FFFFFFu);
}

void CGameScript_DivideSpriteTask::_Draw(const Matrix& matrix, uint32_t color) {
    // The filter choice is tied to this object's scope, so it must stay alive across the draw
    // call.
    CLinearFilterScope filter(m_Property.linear);
    m_Grid.DrawMatrix(&matrix, 0.0f, 0.0f, color, m_CellX, m_CellY);
}

bool CGameScript_DivideSpriteTask::Load(const std::string& fileName, bool colorKey, int cols, int rows) {
    // Checked before Release, so a bad grid size keeps the present picture.
    if (cols < 1 || rows < 1) {
        return false;
    }
    Release();
    if (m_Pool == nullptr) {
        return false;
    }
    m_Image = m_Pool->Load(fileName, colorKey);
    if (m_Image == nullptr) {
        return false;
    }
    m_Loaded = true;
    m_Grid.m_pTexture = m_Image;
    m_Grid.m_Cols = cols;
    m_Grid.m_Rows = rows;
    int width = 0, height = 0;
    GetCellSize(&width, &height);
    m_Property.Reset(width, height);
    m_CellX = 0;
    m_CellY = 0;
    return true;
}

void CGameScript_DivideSpriteTask::Release() {
    if (m_Image != nullptr && m_Pool != nullptr) {
        m_Pool->Release(m_Image);
    }
    m_Image = nullptr;
    // A fresh grid drops the pointer to the picture just released.
    m_Grid = GameBase::CDivideTexture();
    m_Loaded = false;
}

void CGameScript_DivideSpriteTask::GetCellSize(int* width, int* height) {
    m_Grid.GetCellSize(width, height);
}

} // namespace QuonGameSDK4th::GameFrameWithScript
