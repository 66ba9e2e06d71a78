// The buttons' state machine, hit tests and draws.
#include "engine/gamebase/Button.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/Restore3DResource.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/base/math/SinTable.h"
#include "platform/gpu/Constants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QuonGameSDK4th::GameBase {

namespace G3D = Base::Graphics::Graphics3D;
using Base::Math::Matrix;

void CButtonBase::Release() {
    m_Grid.m_pTexture = nullptr;
    m_Grid.m_Cols = 0;
    m_Grid.m_Rows = 0;
    m_Intersect = m_IntersectFirst = m_Push = m_PushDown = m_PushUp = m_Disable = false;
    m_AutoPushUpCounter = 0;
    m_Rect = {kUnsetRect, kUnsetRect, kUnsetRect, kUnsetRect};
}

void CButtonBase::SetPos(int x, int y) {
    m_X = x;
    m_Y = y;
    int w = 0, h = 0;
    GetSize(&w, &h);
    // A position at the end of the int range keeps its rectangle there rather than wrapping round.
    const auto end = [](int from, int size) {
        return static_cast<int>(std::min<int64_t>(int64_t{from} + size, std::numeric_limits<int32_t>::max()));
    };
    m_Rect = {x, y, end(x, w), end(y, h)};
}

void CButtonBase::GetPos(int* x, int* y) {
    *x = m_X;
    *y = m_Y;
}

void CButtonBase::GetSize(int* width, int* height) {
    m_Grid.GetCellSize(width, height);
}

void CButtonBase::SetRect(int left, int top, int right, int bottom) {
    m_Rect = {left, top, right, bottom};
}

bool CButtonBase::UpdateInput(int mouseX, int mouseY, bool clicked) {
    if (!IsCreate()) {
        return false;
    }
    const bool wasOver = IsIntersect();
    m_Intersect = m_IntersectFirst = m_PushDown = m_PushUp = false;
    if (m_Disable) {
        return false;
    }
    bool toggled = false;
    if (clicked && IsIntersectMouse(mouseX, mouseY)) {
        if (m_Push) {
            PushUp();
            m_PushUp = true;
        } else {
            PushDown();
            m_PushDown = true;
        }
        toggled = true;
    }
    m_Intersect = _HitTestRect(mouseX, mouseY);
    m_IntersectFirst = IsIntersectMouse(mouseX, mouseY) && !wasOver;
    return toggled;
}

void CButtonBase::UpdateAutoPushUp() {
    if (!IsCreate() || m_Disable) {
        return;
    }
    if (m_AutoPushUp && m_Push) {
        if (++m_AutoPushUpCounter >= m_AutoPushUpCount) {
            PushUp();
            m_PushUp = true;
        }
    } else {
        m_AutoPushUpCounter = 0;
    }
}

void CButtonBase::DrawColor(uint32_t color) {
    if (!IsCreate()) {
        return;
    }
    Matrix identity;
    G3D::MatrixIdentity(&identity);
    DrawWithMatrix(color, identity);
}

bool CButtonBase::IsIntersectMouse(int x, int y) {
    return _MayBeHit() && _HitTestRect(x, y);
}

bool CButtonBase::IsIntersect() {
    return _MayBeHit() && m_Intersect;
}

void CButtonBase::PushDown() {
    if (!IsCreate()) {
        return;
    }
    m_Push = true;
    m_Disable = false;
    m_AutoPushUpCounter = 0;
}

void CButtonBase::PushUp() {
    if (!IsCreate()) {
        return;
    }
    m_Push = false;
    m_Disable = false;
    m_AutoPushUpCounter = 0;
}

void CButtonBase::Disable() {
    if (!IsCreate()) {
        return;
    }
    m_Disable = true;
    m_AutoPushUpCounter = 0;
}

bool CButtonBase::_HitTestRect(int x, int y) {
    return IsCreate() && Base::Math::IsPointInRect(m_Rect, {x, y}) && (!m_AlphaMode || _HitTestAlpha(x, y));
}

bool CButtonBase::_MayBeHit() {
    if (!IsCreate() || m_Disable) {
        return false;
    }
    return m_Push ? m_EnablePushIntersect && !m_AutoPushUp : m_EnableIntersect;
}

ButtonState CButtonBase::_GetState() {
    if (m_Disable) {
        return kButtonDisabled;
    }
    if (m_Push) {
        return IsIntersect() ? kButtonPushedOver : kButtonPushed;
    }
    return IsIntersect() ? kButtonOver : kButtonNormal;
}

void CButtonBase::_DrawCell(const Cell& cell, uint32_t color, const Matrix& matrix) {
    Matrix position, placed;
    G3D::MatrixTranslation(&position, static_cast<float>(m_X), static_cast<float>(m_Y), 0.0f);
    Base::Math::MatrixMultiply(&placed, &matrix, &position);
    if (Base::Math::IsEqualMatrix(&placed, &position)) {
        m_Grid.Draw(cell.col, cell.row, static_cast<float>(m_X), static_cast<float>(m_Y), color);
    } else {
        m_Grid.DrawMatrix(&placed, 0.0f, 0.0f, color, cell.col, cell.row);
    }
}

bool CButtonBase::_IsOpaqueAt(const Cell& cell, double offsetX, double offsetY) {
    const double x = std::trunc(offsetX);
    const double y = std::trunc(offsetY);
    // A scale of zero puts the point at infinity, beyond every texel.
    constexpr double kLimit = std::numeric_limits<int32_t>::max();
    if (!(std::abs(x) <= kLimit && std::abs(y) <= kLimit)) {
        return false;
    }
    return (m_Grid.GetPixel(cell.col, cell.row, static_cast<int>(x), static_cast<int>(y)) >> 24) != 0;
}

bool CButtonBase::_CreateGrid(ITexture* image, int cols, int rows) {
    Release();
    if (image == nullptr) {
        return false;
    }
    m_CreateImage = image;
    m_CreateCols = cols;
    m_CreateRows = rows;
    m_Grid.m_pTexture = image;
    m_Grid.m_Cols = std::max(cols, 1);
    m_Grid.m_Rows = std::max(rows, 1);
    return true;
}

CButtonBase::Snapshot CButtonBase::_TakeSnapshot() const {
    return {m_Intersect, m_IntersectFirst, m_Push, m_PushDown, m_PushUp, m_Disable, m_Rect, m_X, m_Y};
}

void CButtonBase::_PutBack(const Snapshot& snapshot) {
    m_Intersect = snapshot.intersect;
    m_IntersectFirst = snapshot.intersectFirst;
    m_Push = snapshot.push;
    m_PushDown = snapshot.pushDown;
    m_PushUp = snapshot.pushUp;
    m_Disable = snapshot.disable;
    m_Rect = snapshot.rect;
    m_X = snapshot.x;
    m_Y = snapshot.y;
}

bool CButton::Create(ITexture* image, int cols, int rows, int col0, int row0, int col1, int row1, int col2,
                     int row2, int col3, int row3, int col4, int row4) {
    if (!_CreateGrid(image, cols, rows)) {
        return false;
    }
    m_Cells[kButtonNormal] = {col0, row0};
    m_Cells[kButtonOver] = {col1, row1};
    m_Cells[kButtonPushed] = {col2, row2};
    m_Cells[kButtonPushedOver] = {col3, row3};
    m_Cells[kButtonDisabled] = {col4, row4};
    SetPos(0, 0);
    return true;
}

void CButton::DrawWithMatrix(uint32_t color, Matrix matrix) {
    if (!IsCreate()) {
        return;
    }
    _DrawCell(m_Cells[_GetState()], color, matrix);
}

void CButton::Recreate() {
    if (!IsCreate()) {
        return;
    }
    const Snapshot snapshot = _TakeSnapshot();
    const Cell* c = m_Cells;
    Create(m_CreateImage, m_CreateCols, m_CreateRows, c[0].col, c[0].row, c[1].col, c[1].row, c[2].col,
           c[2].row, c[3].col, c[3].row, c[4].col, c[4].row);
    _PutBack(snapshot);
}

bool CButton::_HitTestAlpha(int x, int y) {
    return _IsOpaqueAt(m_Cells[_GetState()], static_cast<double>(x) - m_X, static_cast<double>(y) - m_Y);
}

void CButtonEx::UpdateAutoPushUp() {
    if (!IsCreate()) {
        return;
    }
    CButton::UpdateAutoPushUp();
    if (m_Disable) {
        return;
    }
    if (IsIntersectFirst()) {
        constexpr int32_t kEnd = 128;
        constexpr int32_t kSteps = 8;
        if (m_AutoPushUp && m_Push) {
            m_Animating = false;
        } else {
            m_Animating = true;
            m_Counter.Set(0, kEnd, kSteps);
        }
    }
    if (IsIntersect() && m_Animating) {
        m_Counter.Next();
        if (m_Counter.IsEnd()) {
            m_Animating = false;
        }
    }
}

void CButtonEx::DrawWithMatrix(uint32_t color, Matrix matrix) {
    if (!IsIntersect() || !m_Animating) {
        CButton::DrawWithMatrix(color, matrix);
        return;
    }
    int cellW = 0, cellH = 0;
    GetSize(&cellW, &cellH);
    const float w = static_cast<float>(cellW) * m_Scale;
    const float h = static_cast<float>(cellH) * m_Scale;
    // A quarter turn of the engine's 512-step circle takes the squash back to the plain cell.
    const uint32_t angle = static_cast<uint32_t>(128 - m_Counter.GetValue());
    const float sx = 1.0f + 0.5f * static_cast<float>(Base::Math::CSinTable::Get(angle)) / 65536.0f;
    const float sy = 0.5f + 0.5f * Base::Math::FixedCos(angle);
    Matrix toCentre, scaling, fromCentre, squash, moved, squashed;
    G3D::MatrixTranslation(&toCentre, -w / 2, -h / 2, 0.0f);
    G3D::MatrixScaling(&scaling, sx, sy, 1.0f);
    G3D::MatrixTranslation(&fromCentre, w / 2, h / 2, 0.0f);
    Base::Math::MatrixMultiply(&squash, &scaling, &fromCentre);
    Base::Math::MatrixMultiply(&moved, &matrix, &toCentre);
    Base::Math::MatrixMultiply(&squashed, &moved, &squash);
    if (G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice()) {
        // Not put back: later draws keep the linear filter until someone sets point sampling again.
        device->SetTextureFilter(0, Platform::Gpu::Filter::Linear, Platform::Gpu::Filter::Linear);
    }
    CButton::DrawWithMatrix(color, squashed);
}

void CButtonEx::DrawColor(uint32_t color) {
    CButton::DrawColor(color);
}

bool CButton_Ratio::_HitTestAlpha(int x, int y) {
    return _IsOpaqueAt(m_Cells[_GetState()], (static_cast<double>(x) - m_X) / m_Ratio,
                       (static_cast<double>(y) - m_Y) / m_Ratio);
}

} // namespace QuonGameSDK4th::GameBase
