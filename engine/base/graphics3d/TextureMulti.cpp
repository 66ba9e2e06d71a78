// The tiled picture: its tile layout, creation, loading, and restore after device loss.
#include "engine/base/graphics3d/TextureMulti.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "platform/gpu/Caps.h"
#include "platform/gpu/PixelMemory.h"

#include <algorithm>
#include <bit>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace G2 = Graphics2D;

namespace {

// Splits a picture over a grid of textures within the device's size limits, and rebuilds that grid
// after it has been dropped. Creating and loading both release the old tiles, choose column widths
// and row heights, then build row by row; loading also cuts a staged picture into the tiles.
// Losing the device or invalidating records the file name, size, format and flags, releases the
// tiles, and only then stores the record, because releasing wipes it.
constexpr int kSmallestEdgeTile = 32;

// A4R4G4B4 is not accepted here, so the callers that retry by calling themselves with it go at
// most one level deep.
bool RetriesAsA4R4G4B4(int32_t format) {
    return format == G2::FORMAT_A8R8G8B8 || format == G2::FORMAT_X8R8G8B8;
}

} // namespace

// Returns tile sizes along one axis whose sum may pass n; the excess is padding. One texture
// serves when it fits the limit and n is below 128 or the waste is under a sixteenth: 1000 gives
// 1024, wasting 24 where 64 is the bound.
std::vector<int> GetTileSizes(int n, int limit) {
    const int p = PowerOfTwoAtLeast(n);
    if (p <= limit && (n < 128 || p - n < p / 16)) {
        return {p};
    }
    std::vector<int> sizes;
    int t = std::max(std::min(p / 2, limit), kSmallestEdgeTile);
    int sum = 0;
    // Halving t whenever another tile of that size would overshoot keeps the padding small. For
    // 800 with a limit of 2048, 512 is pushed, then 256, and the 32 left over closes the list. For
    // 5000, 2048 is pushed twice and the remaining 904 becomes 1024.
    if (t < n) {
        do {
            sizes.push_back(t);
            sum += t;
            if (sum + t > n) {
                t /= 2;
            }
        } while (sum + t < n);
    }
    // The closing tile is raised to the smallest edge size, so 520 becomes 512 and 32 although
    // only 8 pixels remain.
    sizes.push_back(std::max(n - sum <= 1 ? 1 : PowerOfTwoAtLeast(n - sum), kSmallestEdgeTile));
    return sizes;
}

CTextureMulti::~CTextureMulti() {
    Release();
}

bool CTextureMulti::_Layout(int width, int height, std::vector<int>* columns, std::vector<int>* rows) {
    CD3DDeviceCaps* caps = GetDeviceCaps();
    if (caps == nullptr || width < 1 || height < 1) {
        return false;
    }
    const int maxWidth = std::min(static_cast<int>(caps->GetMaxTextureWidth()), kMaxTextureSide);
    const int maxHeight = std::min(static_cast<int>(caps->GetMaxTextureHeight()), kMaxTextureSide);
    if ((caps->GetTextureCaps() & Platform::Gpu::CapBits::TextureSquareOnly) == 0) {
        *columns = GetTileSizes(width, maxWidth);
        *rows = GetTileSizes(height, maxHeight);
        return true;
    }
    // Square-only devices get equal tiles, with the counts rounded up. A 640 x 300 picture on a
    // device limited to 512 gets two columns and one row of 512.
    const int side = std::min(std::min(PowerOfTwoAtLeast(std::max(width, height)), maxWidth), maxHeight);
    columns->assign(static_cast<size_t>((width + side - 1) / side), side);
    rows->assign(static_cast<size_t>((height + side - 1) / side), side);
    return true;
}

// Expects a released object, since tiles are appended to m_Tiles. On failure the tiles made so far
// stay there, and the caller must call Release. A null picture leaves the tiles as Create made
// them.
bool CTextureMulti::_Build(int width, int height, int32_t format, int32_t pool, bool renderTarget,
                           CD3DSurface* picture) {
    std::vector<int> columns, rows;
    if (!_Layout(width, height, &columns, &rows)) {
        return false;
    }
    const bool squareOnly =
        (GetDeviceCaps()->GetTextureCaps() & Platform::Gpu::CapBits::TextureSquareOnly) != 0;
    int y = 0;
    for (int tileHeight : rows) {
        int x = 0;
        for (int tileWidth : columns) {
            auto* tile = new CD3DTexture;
            // The tile must not restore itself, because the whole grid is released and rebuilt by
            // this class.
            tile->SetAutoRestore(false);
            // Stored before Create so that Release also deletes a tile whose creation fails. The
            // row-by-row order is what GetTile's index relies on.
            m_Tiles.push_back(tile);
            if (!tile->Create(tileWidth, tileHeight, format, pool, renderTarget)) {
                return false;
            }
            if (picture != nullptr) {
                const int cw = std::min(tileWidth, width - x);
                const int ch = std::min(tileHeight, height - y);
                // Only what neither the picture nor the padding's column copy writes is cleared: the rows
                // from the picture's end, and right of the picture and its column.
                const int written = !squareOnly && cw < tileWidth ? cw + 1 : cw;
                // The clearing has to come before the edge copies, since the bottom fill also
                // covers the row that the later copy writes. A width of 300 gives tiles of 256 and
                // 64; the second holds 44 picture columns, column 44 repeats picture column 299,
                // and 45 to 63 are cleared.
                bool filled = (ch == tileHeight || tile->FillRect(0, {0, ch, tileWidth, tileHeight})) &&
                              (written == tileWidth || tile->FillRect(0, {written, 0, tileWidth, ch})) &&
                              tile->CopyFromSurface(picture, 0, 0, x, y, cw, ch);
                // Repeating the last column, and below it the last row, gives linear filtering at
                // the picture's edge a matching neighbour instead of a cleared texel.
                if (filled && !squareOnly && cw < tileWidth) {
                    filled = tile->CopyFromSurface(picture, cw, 0, x + cw - 1, y, 1, ch);
                }
                if (filled && !squareOnly && ch < tileHeight) {
                    filled = tile->CopyFromSurface(picture, 0, ch, x, y + ch - 1, cw, 1);
                }
                if (!filled) {
                    return false;
                }
            }
            x += tileWidth;
        }
        y += tileHeight;
    }
    // Set only once every tile exists; until then GetTile finds an empty grid and returns null.
    m_Columns = static_cast<int32_t>(columns.size());
    m_Rows = static_cast<int32_t>(rows.size());
    m_ColumnWidths = columns;
    m_RowHeights = rows;
    m_Width = width;
    m_Height = height;
    m_TextureWidth = 0;
    for (int w : columns) {
        m_TextureWidth += w;
    }
    m_TextureHeight = 0;
    for (int h : rows) {
        m_TextureHeight += h;
    }
    return true;
}

bool CTextureMulti::Create(int width, int height, int32_t format, int32_t pool, bool renderTarget) {
    Release();
    if (!_Build(width, height, format, pool, renderTarget, nullptr)) {
        Release();
        return RetriesAsA4R4G4B4(format) && Create(width, height, G2::FORMAT_A4R4G4B4, pool, renderTarget);
    }
    m_RenderTarget = renderTarget;
    RegisterIfAutoRestore();
    return true;
}

bool CTextureMulti::LoadImage(G2::IImageFile* image, int32_t format, int32_t pool, bool colorKey) {
    Release();
    if (GetDeviceCaps() == nullptr || image == nullptr) {
        return false;
    }
    // The staging picture is converted whole and every tile is written whole from it (a build that fails is
    // released), so neither needs clearing first.
    const Platform::Gpu::CUnclearedPixelScope uncleared;
    CD3DSurface picture;
    picture.SetColorKey(GetColorKeyInFormat());
    if (!picture.LoadImage(image, format, colorKey)) {
        return false;
    }
    const G2::SIZE size = image->GetSize();
    // The tiles take the picture's format: the staging surface may have fallen back to another.
    if (!_Build(size.cx, size.cy, picture.GetFormat(), pool, false, &picture)) {
        Release();
        return RetriesAsA4R4G4B4(format) && LoadImage(image, G2::FORMAT_A4R4G4B4, pool, colorKey);
    }
    // These follow the build because Release resets them, and a later rebuild reads them.
    m_ColorKeyed = colorKey;
    m_FileName = image->GetName();
    RegisterIfAutoRestore();
    return true;
}

bool CTextureMulti::LoadFile(const std::string& path, int32_t format, int32_t pool, bool colorKey) {
    G2::CImageFile image;
    if (!image.Load(path)) {
        Release();
        return false;
    }
    return LoadImage(&image, format, pool, colorKey);
}

// Can be called repeatedly. It also wipes m_LoadInfo, so a caller that needs the record must copy
// it first. The colour key and the auto-restore setting survive, so a reload uses the same key.
void CTextureMulti::Release() {
    UnregisterRestore3DResource(this);
    for (CD3DTexture* tile : m_Tiles) {
        tile->Release();
        delete tile;
    }
    m_Tiles.clear();
    m_ColumnWidths.clear();
    m_RowHeights.clear();
    m_ColorKeyed = false;
    m_RenderTarget = false;
    m_FileName.clear();
    m_LoadInfo = TextureLoadInfo{};
    m_Columns = 0;
    m_Rows = 0;
    m_Width = 0;
    m_Height = 0;
    m_TextureWidth = 0;
    m_TextureHeight = 0;
}

bool CTextureMulti::IsCreated() {
    return !m_Tiles.empty();
}

// The first tile answers for all, as one build gives them the same format; after a fallback this
// is the format actually used.
int32_t CTextureMulti::GetFormat() {
    return IsCreated() ? m_Tiles.front()->GetFormat() : 0;
}

int32_t CTextureMulti::GetPool() {
    return IsCreated() ? m_Tiles.front()->GetPool() : 0;
}

void CTextureMulti::GetTileCount(int* columns, int* rows) {
    *columns = m_Columns;
    *rows = m_Rows;
}

// Edge tiles count their padding, so the widths of a 300-pixel row add up to 320 while GetSize
// reports 300.
void CTextureMulti::GetTileSize(int* width, int* height, int col, int row) {
    const bool built = GetTile(col, row) != nullptr;
    *width = built ? m_ColumnWidths[static_cast<size_t>(col)] : 0;
    *height = built ? m_RowHeights[static_cast<size_t>(row)] : 0;
}

void CTextureMulti::GetSize(int* width, int* height) {
    *width = m_Width;
    *height = m_Height;
}

void CTextureMulti::GetTileTextureSize(int* width, int* height, int col, int row) {
    CD3DTexture* tile = GetTile(col, row);
    const G2::SIZE size = tile != nullptr ? tile->GetTextureSize() : G2::SIZE{};
    *width = size.cx;
    *height = size.cy;
}

void CTextureMulti::GetTextureSize(int* width, int* height) {
    *width = m_TextureWidth;
    *height = m_TextureHeight;
}

CD3DTexture* CTextureMulti::GetTile(int col, int row) {
    if (!IsCreated() || col < 0 || row < 0 || col >= m_Columns || row >= m_Rows) {
        return nullptr;
    }
    return m_Tiles[static_cast<size_t>(col + row * m_Columns)];
}

// Must run before Release, while the tiles can still report their format and pool.
TextureLoadInfo CTextureMulti::_MakeLoadInfo(bool lost, bool invalidated) {
    TextureLoadInfo info;
    info.lost = lost;
    info.invalidated = invalidated;
    info.fileName = m_FileName;
    info.width = m_Width;
    info.height = m_Height;
    info.format = GetFormat();
    info.pool = GetPool();
    info.colorKeyed = m_ColorKeyed;
    info.renderTarget = m_RenderTarget;
    return info;
}

// The argument must not refer to m_LoadInfo, which Release clears. Without a file name only blank
// tiles of the same size and format come back, not their contents.
void CTextureMulti::_Rebuild(const TextureLoadInfo& info) {
    Release();
    if (!info.fileName.empty()) {
        LoadFile(info.fileName, info.format, info.pool, info.colorKeyed);
    } else {
        Create(info.width, info.height, info.format, info.pool, info.renderTarget);
    }
}

void CTextureMulti::OnDeviceLost() {
    // An invalidated picture has no tiles left to describe, so writing a new record would replace
    // its size and file name with empty values.
    if (!IsCreated() && m_LoadInfo.invalidated) {
        return;
    }
    const TextureLoadInfo info = _MakeLoadInfo(true, m_LoadInfo.invalidated);
    Release();
    m_LoadInfo = info;
}

void CTextureMulti::OnDeviceRestore() {
    // An invalidated picture stays released through a device restore until Revalidate is called.
    if (!m_LoadInfo.lost || m_LoadInfo.invalidated) {
        return;
    }
    const TextureLoadInfo info = m_LoadInfo;
    _Rebuild(info);
}

void CTextureMulti::OnDeviceDestroy() {
    // Drops the record along with the tiles, leaving nothing to rebuild from.
    Release();
}

void CTextureMulti::Invalidate() {
    if (!IsCreated()) {
        return;
    }
    const TextureLoadInfo info = _MakeLoadInfo(m_LoadInfo.lost, true);
    Release();
    m_LoadInfo = info;
}

void CTextureMulti::Revalidate() {
    if (!m_LoadInfo.invalidated) {
        return;
    }
    const TextureLoadInfo info = m_LoadInfo;
    _Rebuild(info);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
