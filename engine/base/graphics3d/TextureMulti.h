// A picture of any size held in power-of-two tiles no larger than the device allows, with little padding.
#pragma once

#include "engine/base/graphics3d/Texture.h"

#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

struct TextureLoadInfo {
    bool lost = false;
    bool invalidated = false;
    std::string fileName;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
    int32_t pool = 0;
    bool colorKeyed = false;
    bool renderTarget = false;
};

// The sizes of the tiles along one side of n pixels, none above limit: one tile when its padding is under
// a sixteenth (or n is under 128), else halving sizes and a last tile of at least 32.
std::vector<int> GetTileSizes(int n, int limit);

// The tiles are not registered for restore; the picture is, and rebuilds them.
class CTextureMulti : public IImageTexture {
public:
    CTextureMulti() = default;
    ~CTextureMulti() override;

    // A failing tile releases the whole grid; A8R8G8B8 and X8R8G8B8 are then tried again as A4R4G4B4.
    bool Create(int width, int height, int32_t format, int32_t pool, bool renderTarget) override;
    // Tiles are cleared, filled from the picture, and (unless square-only) given a copy of the picture's last
    // column and row in their padding so that filtering at the seams finds the edge, not black.
    bool LoadImage(Graphics2D::IImageFile* image, int32_t format, int32_t pool, bool colorKey) override;
    bool LoadFile(const std::string& path, int32_t format, int32_t pool, bool colorKey) override;

    void Release() override;
    bool IsCreated() override;
    int32_t GetFormat() override;
    int32_t GetPool() override;
    void GetTileCount(int* columns, int* rows) override;
    void GetTileSize(int* width, int* height, int col, int row) override;
    void GetSize(int* width, int* height) override;
    void GetTileTextureSize(int* width, int* height, int col, int row) override;
    void GetTextureSize(int* width, int* height) override;
    CD3DTexture* GetTile(int col, int row) override;
    void Invalidate() override;
    void Revalidate() override;

    void OnDeviceLost() override;
    void OnDeviceRestore() override;
    void OnDeviceDestroy() override;

private:
    // The tile grid for an image: widths of the columns and heights of the rows, or square tiles.
    bool _Layout(int width, int height, std::vector<int>* columns, std::vector<int>* rows);
    bool _Build(int width, int height, int32_t format, int32_t pool, bool renderTarget, CD3DSurface* picture);
    TextureLoadInfo _MakeLoadInfo(bool lost, bool invalidated);
    void _Rebuild(const TextureLoadInfo& info);

    std::vector<CD3DTexture*> m_Tiles;
    // The tiles' sizes as built: read for every tile of every draw, without taking each tile's lock.
    std::vector<int> m_ColumnWidths;
    std::vector<int> m_RowHeights;
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_TextureWidth = 0;
    int32_t m_TextureHeight = 0;
    std::string m_FileName;
    bool m_ColorKeyed = false;
    bool m_RenderTarget = false;
    TextureLoadInfo m_LoadInfo;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
