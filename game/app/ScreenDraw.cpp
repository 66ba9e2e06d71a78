// The game's screens' drawing helpers.
#include "game/app/ScreenDraw.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"
#include "platform/gpu/Format.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

namespace {

// Every pixel of the tile's picture part opaque, and of the padding a filter may read beside it.
bool IsOpaqueTile(G3D::CD3DTexture& tile, int width, int height) {
    namespace Graphics2D = QuonGameSDK4th::Base::Graphics::Graphics2D;
    if (tile.GetFormat() == Graphics2D::FORMAT_X8R8G8B8) {
        return true;
    }
    if (tile.GetFormat() != Graphics2D::FORMAT_A8R8G8B8 || !tile.Lock()) {
        return false;
    }
    const Graphics2D::SIZE size = tile.GetTextureSize();
    const int columns = std::min(width + 1, static_cast<int>(size.cx));
    const int rows = std::min(height + 1, static_cast<int>(size.cy));
    bool opaque = tile.GetBits() != nullptr;
    for (int y = 0; opaque && y < rows; ++y) {
        opaque = Platform::Gpu::IsOpaqueRow(
            reinterpret_cast<const uint32_t*>(tile.GetBits() + y * tile.GetPitch()), columns);
    }
    tile.Unlock();
    return opaque;
}

} // namespace

int OpaqueTopRows(G3D::CTextureMulti& picture) {
    int columns = 0, rows = 0;
    picture.GetTileCount(&columns, &rows);
    if (!picture.IsCreated()) {
        return 0;
    }
    int pictureWidth = 0, pictureHeight = 0;
    picture.GetSize(&pictureWidth, &pictureHeight);
    // The last tiles of a row and a column hold less of the picture than their size.
    int top = 0;
    for (int row = 0; row < rows && top < pictureHeight; ++row) {
        int height = 0;
        for (int col = 0, left = 0; col < columns; ++col) {
            int width = 0;
            picture.GetTileSize(&width, &height, col, row);
            G3D::CD3DTexture* tile = picture.GetTile(col, row);
            if (tile == nullptr || !IsOpaqueTile(*tile, std::min(width, pictureWidth - left),
                                                 std::min(height, pictureHeight - top))) {
                return top;
            }
            left += width;
        }
        top = std::min(top + height, pictureHeight);
    }
    return columns == 0 ? 0 : top;
}

bool IsOpaquePicture(G3D::CTextureMulti& picture) {
    int width = 0, height = 0;
    picture.GetSize(&width, &height);
    return picture.IsCreated() && height > 0 && OpaqueTopRows(picture) == height;
}

bool HidesPicture(G3D::CTextureMulti& over, G3D::CTextureMulti& under) {
    int overWidth = 0, overHeight = 0, underWidth = 0, underHeight = 0;
    over.GetSize(&overWidth, &overHeight);
    under.GetSize(&underWidth, &underHeight);
    return overWidth >= underWidth && overHeight >= underHeight && IsOpaquePicture(over);
}

uint32_t WhiteWithAlpha(int32_t alpha) {
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | 0xFFFFFFu;
}

Matrix ScreenScaling(float s) {
    Matrix m;
    G3D::MatrixScaling(&m, s, s, 1.0f);
    return m;
}

Matrix MatrixAt(const Matrix& m, float x, float y) {
    Matrix shift, out;
    G3D::MatrixTranslation(&shift, x, y, 0.0f);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&out, &shift, &m);
    return out;
}

void DrawPictureAt(G3D::ITexture& picture, const Matrix& screen, float x, float y, uint32_t color) {
    const Matrix placed = MatrixAt(screen, x, y);
    picture.DrawMatrix(&placed, 0.0f, 0.0f, color);
}

bool IsUpright(const Matrix& m) {
    return m.m[0][1] == 0.0f && m.m[1][0] == 0.0f && m.m[0][0] > 0.0f && m.m[1][1] > 0.0f &&
           m.m[0][3] == 0.0f && m.m[1][3] == 0.0f && m.m[3][3] == 1.0f;
}

bool OpaqueCover(const Matrix& placed, int width, int opaqueRows, RECT* hidden) {
    if (width <= 0 || opaqueRows <= 0 || !IsUpright(placed)) {
        return false;
    }
    const auto& m = placed.m;
    // The quad's edges lie half a pixel before the placed ones.
    const float left = m[3][0] - 0.5f, top = m[3][1] - 0.5f;
    const float right = static_cast<float>(width) * m[0][0] + m[3][0] - 0.5f;
    const float bottom = static_cast<float>(opaqueRows) * m[1][1] + m[3][1] - 0.5f;
    hidden->left = left <= -0.5f ? INT32_MIN : static_cast<int32_t>(std::ceil(left)) + 1;
    hidden->top = static_cast<int32_t>(std::ceil(top)) + 1;
    hidden->right = static_cast<int32_t>(std::floor(right)) - 1;
    hidden->bottom = static_cast<int32_t>(std::floor(bottom)) - 1;
    return hidden->left < hidden->right && hidden->top < hidden->bottom;
}

void ForEachBandAround(const RECT& clip, const RECT& hidden, const std::function<void(const RECT&)>& draw) {
    const int32_t holeLeft = std::max(hidden.left, clip.left), holeRight = std::min(hidden.right, clip.right);
    const int32_t holeTop = std::max(hidden.top, clip.top), holeBottom = std::min(hidden.bottom, clip.bottom);
    if (holeLeft >= holeRight || holeTop >= holeBottom) {
        draw(clip);
        return;
    }
    const RECT bands[] = {{clip.left, clip.top, clip.right, holeTop},
                          {clip.left, holeBottom, clip.right, clip.bottom},
                          {clip.left, holeTop, holeLeft, holeBottom},
                          {holeRight, holeTop, clip.right, holeBottom}};
    for (const RECT& band : bands) {
        if (band.left < band.right && band.top < band.bottom) {
            draw(band);
        }
    }
}

void DrawPictureAround(G3D::ITexture& picture, const Matrix& screen, float x, float y, uint32_t color,
                       const RECT& hidden) {
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    if (device == nullptr) {
        DrawPictureAt(picture, screen, x, y, color);
        return;
    }
    const G3D::CD3DViewport viewport = device->GetViewport();
    const int32_t left = static_cast<int32_t>(viewport.X), top = static_cast<int32_t>(viewport.Y);
    const RECT whole{left, top, left + static_cast<int32_t>(viewport.Width),
                     top + static_cast<int32_t>(viewport.Height)};
    const Matrix placed = MatrixAt(screen, x, y);
    ForEachBandAround(whole, hidden,
                      [&](const RECT& band) { picture.DrawMatrixClip(&placed, 0.0f, 0.0f, band, color); });
}

void DrawScaled(G3D::CTextureMulti& picture, float sx, float sy, float x, float y, uint32_t color) {
    Matrix scale, shift, placed;
    G3D::MatrixScaling(&scale, sx, sy, 1.0f);
    G3D::MatrixTranslation(&shift, x, y, 0.0f);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &scale, &shift);
    picture.DrawMatrix(&placed, 0.0f, 0.0f, color);
}

bool LoadScreenPicture(G3D::CTextureMulti* picture, const std::string& path) {
    return picture->LoadFile(path, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                             G3D::kPoolManaged, false);
}

void SetCellGrid(QuonGameSDK4th::GameBase::CDivideTexture& grid, G3D::CTextureMulti& picture, int cols,
                 int rows) {
    grid.m_pTexture = &picture;
    grid.m_Cols = cols;
    grid.m_Rows = rows;
}

void DrawGridCellAt(QuonGameSDK4th::GameBase::CDivideTexture& grid, const Matrix& screen, float x, float y,
                    int col, uint32_t color) {
    const Matrix placed = MatrixAt(screen, x, y);
    grid.DrawMatrix(&placed, 0.0f, 0.0f, color, col, 0);
}
