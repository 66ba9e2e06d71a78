// The motion texture's state machine, image and shown draw.
#include "engine/gamebase/MotionTexture.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/DivideTexture.h"

#include <algorithm>

namespace QuonGameSDK4th::GameBase {

namespace G3D = Base::Graphics::Graphics3D;

// Takes one picture through hidden, showing, shown and hiding, with m_State choosing which hook
// updates and draws it. Show and Hide start a motion; Update then asks the hook each frame whether
// it has ended and lands through ShowNow or HideNow. The picture is either the caller's texture or
// an own copy of one cell, and both are drawn through m_pTexture and m_SrcRect.
CMotionTextureBase::~CMotionTextureBase() {
    ReleaseTexture();
}

void CMotionTextureBase::Update() {
    switch (m_State) {
    case MotionState::Hidden:
        UpdateHidden();
        break;
    case MotionState::Showing:
        // The base hook returns true at once, so without an override a show lasts until the next
        // update.
        if (UpdateShowing()) {
            ShowNow();
        }
        break;
    case MotionState::Shown:
        UpdateShown();
        break;
    case MotionState::Hiding:
        if (UpdateHiding()) {
            HideNow();
        }
        break;
    }
}

void CMotionTextureBase::Draw() {
    Matrix identity;
    G3D::MatrixIdentity(&identity);
    DrawWithMatrix(&identity);
}

void CMotionTextureBase::Refresh() {
    // The source is borrowed and read again here, so it must outlive its use by this motion.
    if (m_pCellSource != nullptr) {
        _CopyCell();
    }
}

void CMotionTextureBase::SetDivideTexture(ITexture* source, int cols, int rows, int col, int row) {
    ReleaseTexture();
    if (source == nullptr) {
        return;
    }
    m_pCellSource = source;
    m_CellCols = cols;
    m_CellRows = rows;
    m_CellCol = col;
    m_CellRow = row;
    // _CopyCell reads the source and cell fields, so they have to be set first.
    const POINT cell = _CopyCell();
    m_pTexture = m_OwnImage.get();
    m_SrcRect = {0, 0, cell.x, cell.y};
    HideNow();
}

void CMotionTextureBase::SetTexture(ITexture* texture) {
    ReleaseTexture();
    m_pTexture = texture;
    if (texture == nullptr) {
        return;
    }
    int width = 0, height = 0;
    texture->GetSize(&width, &height);
    m_SrcRect = {0, 0, width, height};
    // Comes after the rectangle is set, so OnHideNow already sees the new picture's size.
    HideNow();
}

void CMotionTextureBase::ReleaseTexture() {
    if (m_OwnImage) {
        // Only the image's content is released; the object stays for the next _CopyCell to fill.
        m_OwnImage->Release();
    }
    m_pTexture = nullptr;
    m_pCellSource = nullptr;
}

void CMotionTextureBase::Show() {
    if (m_State == MotionState::Showing || m_State == MotionState::Shown) {
        return;
    }
    // Runs before the state changes, so the hook can still tell a fresh start (Hidden) from a turn
    // in mid-hide (Hiding).
    OnBeginShow();
    m_State = MotionState::Showing;
}

void CMotionTextureBase::Hide() {
    if (m_State == MotionState::Hiding || m_State == MotionState::Hidden) {
        return;
    }
    OnBeginHide();
    m_State = MotionState::Hiding;
}

void CMotionTextureBase::ShowNow() {
    // Not moving yet visible can only mean Shown.
    if (!IsMoving() && IsVisible()) {
        return;
    }
    if (IsShowing()) {
        OnEndShow();
    }
    if (IsHiding()) {
        OnEndHide();
    }
    OnShowNow();
    m_State = MotionState::Shown;
}

void CMotionTextureBase::HideNow() {
    if (!IsMoving() && !IsVisible()) {
        return;
    }
    // The end hook of an interrupted show runs before OnHideNow, and both still see the old state.
    if (IsShowing()) {
        OnEndShow();
    }
    if (IsHiding()) {
        OnEndHide();
    }
    OnHideNow();
    m_State = MotionState::Hidden;
}

void CMotionTextureBase::SetPos(int x, int y) {
    m_Pos = {x, y};
}

void CMotionTextureBase::SetAlpha(int alpha) {
    // Keeps the alpha within the one byte _DrawImage has for it.
    m_Alpha = std::clamp(alpha, 0, 255);
}

void CMotionTextureBase::SetSrcRect(RECT rect) {
    m_SrcRect = rect;
}

void CMotionTextureBase::SetMotionTime(int frames) {
    m_MotionTime = frames;
}

CMotionTextureBase::POINT CMotionTextureBase::GetPos(POINT* pos) {
    *pos = m_Pos;
    return *pos;
}

CMotionTextureBase::RECT CMotionTextureBase::GetSrcRect(RECT* rect) {
    *rect = m_SrcRect;
    return *rect;
}

void CMotionTextureBase::DrawShown(const Matrix* matrix) {
    const Matrix world = _Placed(matrix);
    _DrawImage(&world, m_Alpha);
}

void CMotionTextureBase::SetUserParam(int a, int b) {
    m_UserParam[0] = a;
    m_UserParam[1] = b;
}

std::pair<int32_t, int32_t> CMotionTextureBase::GetUserParam(std::pair<int32_t, int32_t>* param) {
    *param = {m_UserParam[0], m_UserParam[1]};
    return *param;
}

void CMotionTextureBase::DrawWithMatrix(const Matrix* matrix) {
    switch (m_State) {
    case MotionState::Hidden:
        DrawHidden(matrix);
        break;
    case MotionState::Showing:
        DrawShowing(matrix);
        break;
    case MotionState::Shown:
        DrawShown(matrix);
        break;
    case MotionState::Hiding:
        DrawHiding(matrix);
        break;
    }
}

void CMotionTextureBase::_DrawImage(const Matrix* world, int opacity) {
    if (m_pTexture == nullptr) {
        return;
    }
    // The target has the source rectangle's size at the origin, so placing and scaling are left to
    // the world matrix.
    const G3D::D3DRectF dst{0.0f, 0.0f, static_cast<float>(_Width()), static_cast<float>(_Height())};
    const G3D::D3DRectF src{static_cast<float>(m_SrcRect.left), static_cast<float>(m_SrcRect.top),
                            static_cast<float>(m_SrcRect.right), static_cast<float>(m_SrcRect.bottom)};
    // An opacity of 256 would be shifted out of the 32 bits and give alpha 0, so callers must stay
    // at 255 or below.
    m_pTexture->DrawMatrixStretch(world, dst, src, static_cast<uint32_t>(opacity) << 24 | 0xFFFFFFu);
}

CMotionTextureBase::Matrix CMotionTextureBase::_Placed(const Matrix* matrix, float offsetY) const {
    Matrix translation, world;
    G3D::MatrixTranslation(&translation, static_cast<float>(m_Pos.x), static_cast<float>(m_Pos.y) + offsetY,
                           0.0f);
    // The caller's matrix applies first: a scale by 2 doubles the picture but leaves a position of
    // (100, 50) unscaled.
    Base::Math::MatrixMultiply(&world, matrix, &translation);
    return world;
}

CMotionTextureBase::POINT CMotionTextureBase::_CopyCell() {
    CDivideTexture grid;
    grid.m_pTexture = m_pCellSource;
    grid.m_Cols = m_CellCols;
    grid.m_Rows = m_CellRows;
    POINT cell;
    grid.GetCellSize(&cell.x, &cell.y);
    // Reusing the object keeps m_pTexture valid when Refresh copies the cell again.
    if (!m_OwnImage) {
        m_OwnImage = std::make_unique<G3D::CTextureSingle>();
    }
    m_OwnImage->Create(cell.x, cell.y, m_pCellSource->GetFormat(), G3D::kPoolManaged, false);
    grid.CopyCellToMotionTexture(m_OwnImage.get(), m_CellCol, m_CellRow);
    return cell;
}

} // namespace QuonGameSDK4th::GameBase
