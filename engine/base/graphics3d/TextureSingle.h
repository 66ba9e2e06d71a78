// A picture held in one texture, and a picture face over a texture somebody else owns.
#pragma once

#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Texture.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// The embedded texture does not register for restore; the picture does after Create and forwards loss and
// restore to it. Loads leave the picture unregistered.
class CTextureSingle : public IImageTexture {
public:
    CTextureSingle();
    ~CTextureSingle() override;

    bool Create(int width, int height, int32_t format, int32_t pool, bool renderTarget) override;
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
    CD3DTexture m_Texture;
};

// Release and the restore operations do nothing; the wrapped texture (may be null) is left alone.
class CTextureSingleInD3DWrapperNonOwner : public ITexture {
public:
    explicit CTextureSingleInD3DWrapperNonOwner(CD3DTexture* texture) : m_pTexture(texture) {}

    void Release() override {}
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

    void OnDeviceLost() override {}
    void OnDeviceRestore() override {}
    void OnDeviceDestroy() override {}

private:
    CD3DTexture* m_pTexture;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
