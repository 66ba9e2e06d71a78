// A picture seen as a grid of equal cells: drawing, sampling and copying one cell.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/Texture.h"

#include <cstdint>

namespace QuonGameSDK4th::GameBase {

// The owner fills the three fields directly and keeps the picture alive. Cell (c, r) of a W x H picture
// starts at (c x W / cols, r x H / rows), in floating point for drawing; its integer size is
// (W / cols, H / rows). A count below 1 counts as 1, and cell indices are clamped into the grid. Without a
// picture every operation does nothing and answers false, 0 or (0, 0).
class CDivideTexture {
public:
    using ITexture = Base::Graphics::Graphics3D::ITexture;
    using Matrix = Platform::Gpu::Matrix;
    using RECT = Base::Graphics::Graphics2D::RECT;

    virtual ~CDivideTexture() = default;

    void GetCellSize(int* width, int* height);
    // The cell at its own size with its top-left at (x, y).
    bool Draw(int col, int row, float x, float y, uint32_t color);
    // The cell with its top-left at the origin, under the matrix followed by a translation to (x, y); the
    // perspective centre is the cell's own.
    bool DrawMatrix(const Matrix* matrix, float x, float y, uint32_t color, int col, int row);
    bool DrawMatrixClip(const Matrix* matrix, float x, float y, uint32_t color, int col, int row,
                        const RECT& clip);
    bool DrawAddMatrix(const Matrix* matrix, float x, float y, uint32_t color, int col, int row);
    bool DrawSubMatrix(const Matrix* matrix, float x, float y, uint32_t color, int col, int row);
    // Copies the cell to the top-left of the target; false for a null target.
    bool CopyCellToMotionTexture(ITexture* target, int col, int row);
    // The ARGB texel at (x, y) inside the cell; the offset is not confined to the cell.
    uint32_t GetPixel(int col, int row, int x, int y);

    ITexture* m_pTexture = nullptr;
    int32_t m_Cols = 0;
    int32_t m_Rows = 0;

private:
    enum class MatrixForm { Normal, Clip, Add, Sub };

    int _Cols() const;
    int _Rows() const;
    void _Clamp(int* col, int* row) const;
    Base::Graphics::Graphics3D::D3DRectF _CellSource(int col, int row);
    bool _DrawMatrix(MatrixForm form, const Matrix* matrix, float x, float y, uint32_t color, int col,
                     int row, const RECT* clip);
};

} // namespace QuonGameSDK4th::GameBase
