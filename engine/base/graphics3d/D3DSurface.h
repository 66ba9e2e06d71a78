// A Direct3D surface as a 2D surface: image surfaces for staging pictures, a texture's level, the back
// buffer; and the copies between Direct3D surfaces.
#pragma once

#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/graphics2d/Surface.h"
#include "engine/base/graphics3d/Restore3DResource.h"

#include <cstdint>

namespace Platform::Gpu {
class CSurface;
struct SurfaceDesc;
} // namespace Platform::Gpu

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class ID3DTexture;

// Bits per pixel of a format code; 0 for a code it does not know.
int GetBitsPerPixel(int32_t format);

class CD3DSurface : public CD3DDeviceReference, public Graphics2D::ISurface {
public:
    CD3DSurface() = default;
    ~CD3DSurface() override;

    virtual bool IsLocked();

    void Release() override;
    bool IsCreated() override;
    bool IsColorKeyEnabled() override { return false; }
    bool HasAlphaPlane() override { return false; }
    Graphics2D::SIZE GetSize() override;
    int32_t GetFormat() override;
    Graphics2D::HBITMAP GetHBitmap() override { return nullptr; }
    int GetSurfaceType() override { return Graphics2D::SURFACE_TYPE_D3D_SURFACE; }
    Graphics2D::HDC GetDC() override { return nullptr; }
    void ReleaseDC() override {}
    // The whole surface; false when nothing is held or it is locked already.
    bool Lock() override;
    void Unlock() override;
    uint8_t* GetBits() override { return m_pBits; }
    uint8_t* GetAlphaBits() override { return nullptr; }
    int32_t GetPitch() override { return m_Pitch; }
    int32_t GetAlphaPitch() override { return 0; }
    bool Restore() override { return false; }

    // An image surface; format 103 takes the back buffer's, and a refused 32-bit format becomes A4R4G4B4.
    bool Create(int32_t format, int width, int height);
    // Always false: the device has no depth buffer.
    bool CreateDepthStencil(int32_t format, int width, int height);
    // Takes over the reference of the given surface; false for null.
    bool Attach(Platform::Gpu::CSurface* surface);
    // Converts the picture into a new surface of the image's size; with colorKey, pixels of the key colour
    // become transparent. False when the conversion fails.
    bool LoadImage(Graphics2D::IImageFile* image, int32_t format, bool colorKey);
    // The picture is a grey mask whose blue becomes the new surface's alpha; its colour is left unwritten.
    bool LoadImageAlpha(Graphics2D::IImageFile* image, int32_t format);
    // Zeroed when nothing is held or the description cannot be read.
    Platform::Gpu::SurfaceDesc GetDesc();

    Platform::Gpu::CSurface* GetD3DSurface() { return m_pSurface; }

private:
    Platform::Gpu::CSurface* m_pSurface = nullptr;
    int32_t m_Pitch = 0;
    uint8_t* m_pBits = nullptr;
};

// A same-format copy of (srcX, srcY, width x height) to (dstX, dstY); false when either side holds nothing.
bool CopySurfaceRect(CD3DSurface* destination, CD3DSurface* source, int dstX, int dstY, int srcX, int srcY,
                     int width, int height);
// The same from a texture's level 0.
bool CopyTextureSurfaceRect(CD3DSurface* destination, ID3DTexture* source, int dstX, int dstY, int srcX,
                            int srcY, int width, int height);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
