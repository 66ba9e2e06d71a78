// The cell grid over a picture.
#include "engine/gamebase/DivideTexture.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"

#include <algorithm>

namespace QuonGameSDK4th::GameBase {

namespace G3D = Base::Graphics::Graphics3D;

// Treats one picture as a grid and draws, copies or samples a single cell of it. The public calls
// check for a picture and clamp the cell, then take its whole-pixel size from here. Drawing pairs
// that size with a fractional source rectangle, while copying and sampling use whole-pixel
// offsets. The four matrix draws share one routine and differ only in the final texture call.
void CDivideTexture::GetCellSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (m_pTexture == nullptr) {
        return;
    }
    int w = 0, h = 0;
    m_pTexture->GetSize(&w, &h);
    *width = w / _Cols();
    *height = h / _Rows();
}

bool CDivideTexture::Draw(int col, int row, float x, float y, uint32_t color) {
    if (m_pTexture == nullptr) {
        return false;
    }
    _Clamp(&col, &row);
    int w = 0, h = 0;
    GetCellSize(&w, &h);
    // The destination has the whole-pixel size, the source the exact one: a 100-wide picture in 3
    // columns draws 33.33 source pixels into 33.
    return m_pTexture->DrawStretch({x, y, x + static_cast<float>(w), y + static_cast<float>(h)},
                                   _CellSource(col, row), color);
}

bool CDivideTexture::DrawMatrix(const Matrix* matrix, float x, float y, uint32_t color, int col, int row) {
    return _DrawMatrix(MatrixForm::Normal, matrix, x, y, color, col, row, nullptr);
}

bool CDivideTexture::DrawMatrixClip(const Matrix* matrix, float x, float y, uint32_t color, int col, int row,
                                    const RECT& clip) {
    return _DrawMatrix(MatrixForm::Clip, matrix, x, y, color, col, row, &clip);
}

bool CDivideTexture::DrawAddMatrix(const Matrix* matrix, float x, float y, uint32_t color, int col, int row) {
    return _DrawMatrix(MatrixForm::Add, matrix, x, y, color, col, row, nullptr);
}

bool CDivideTexture::DrawSubMatrix(const Matrix* matrix, float x, float y, uint32_t color, int col, int row) {
    return _DrawMatrix(MatrixForm::Sub, matrix, x, y, color, col, row, nullptr);
}

bool CDivideTexture::CopyCellToMotionTexture(ITexture* target, int col, int row) {
    if (target == nullptr || m_pTexture == nullptr) {
        return false;
    }
    _Clamp(&col, &row);
    int w = 0, h = 0;
    GetCellSize(&w, &h);
    // Offsets are multiples of the whole-pixel size, so in that 100-wide picture column 2 is
    // copied from x 66, while drawing starts it at 66.67.
    return target->CopyFromITexture(m_pTexture, 0, 0, col * w, row * h, w, h);
}

uint32_t CDivideTexture::GetPixel(int col, int row, int x, int y) {
    if (m_pTexture == nullptr) {
        return 0;
    }
    _Clamp(&col, &row);
    int w = 0, h = 0;
    GetCellSize(&w, &h);
    // With cells 32 wide, column 1 and x 5 read picture column 37.
    return G3D::GetTexturePixel(col * w + x, row * h + y, m_pTexture);
}

// At least 1, which keeps the cell divisions from dividing by zero and the upper bound in _Clamp
// from falling below its lower bound.
int CDivideTexture::_Cols() const {
    return std::max(m_Cols, 1);
}

int CDivideTexture::_Rows() const {
    return std::max(m_Rows, 1);
}

// With 4 columns, -1 becomes 0 and 7 becomes 3.
void CDivideTexture::_Clamp(int* col, int* row) const {
    *col = std::clamp(*col, 0, _Cols() - 1);
    *row = std::clamp(*row, 0, _Rows() - 1);
}

// Reads m_pTexture without a check, so callers must have ruled out null and clamped the cell
// first.
G3D::D3DRectF CDivideTexture::_CellSource(int col, int row) {
    int w = 0, h = 0;
    m_pTexture->GetSize(&w, &h);
    const float cellWidth = static_cast<float>(w) / static_cast<float>(_Cols());
    const float cellHeight = static_cast<float>(h) / static_cast<float>(_Rows());
    return {static_cast<float>(col) * cellWidth, static_cast<float>(row) * cellHeight,
            static_cast<float>(col + 1) * cellWidth, static_cast<float>(row + 1) * cellHeight};
}

bool CDivideTexture::_DrawMatrix(MatrixForm form, const Matrix* matrix, float x, float y, uint32_t color,
                                 int col, int row, const RECT* clip) {
    if (m_pTexture == nullptr) {
        return false;
    }
    _Clamp(&col, &row);
    int w = 0, h = 0;
    GetCellSize(&w, &h);
    Matrix translation, placed;
    G3D::MatrixTranslation(&translation, x, y, 0.0f);
    // The translation is applied after the caller's matrix, so x and y are not scaled or rotated
    // by it.
    Base::Math::MatrixMultiply(&placed, matrix, &translation);
    const G3D::D3DRectF dst{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    const G3D::D3DRectF src = _CellSource(col, row);
    const float centreX = static_cast<float>(w) / 2;
    const float centreY = static_cast<float>(h) / 2;
    switch (form) {
    case MatrixForm::Clip:
        // Only this form dereferences clip; the other callers pass null.
        return m_pTexture->DrawMatrixStretchCentreClip(&placed, dst, src, *clip, color, centreX, centreY);
    case MatrixForm::Add:
        return m_pTexture->DrawAddMatrixStretchCentre(&placed, dst, src, color, centreX, centreY);
    case MatrixForm::Sub:
        return m_pTexture->DrawSubMatrixStretchCentre(&placed, dst, src, color, centreX, centreY);
    case MatrixForm::Normal:
        // Leaves the switch for the plain draw below, which also gives the function a return on
        // every path.
        break;
    }
    return m_pTexture->DrawMatrixStretchCentre(&placed, dst, src, color, centreX, centreY);
}

} // namespace QuonGameSDK4th::GameBase
