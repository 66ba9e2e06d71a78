// One Direct3D texture of one level: creation with its fallbacks, loading from images, the surface view
// through which 2D code reaches it, copies and fills, its part in device loss, and its draw primitives.
#pragma once

#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/graphics2d/Surface.h"
#include "engine/base/graphics3d/D3DDrawTypes.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/Restore3DResource.h"
#include "engine/base/thread/CriticalSection.h"
#include "platform/gpu/Matrix.h"
#include "platform/gpu/Structs.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <string>

namespace Platform::Gpu {
class CTexture;
}

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DDevice;

inline constexpr int32_t kPoolDefault = 0;
inline constexpr int32_t kPoolManaged = 1;
inline constexpr int32_t kPoolSystemMem = 2;
// No texture side goes beyond this, whatever the device allows.
inline constexpr int kMaxTextureSide = 2048;

// The smallest power of two at least n (1 for n below 2).
inline int PowerOfTwoAtLeast(int n) {
    return n < 2 ? 1 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(n)));
}

// The surface view of a Direct3D texture.
class ID3DTexture : public Graphics2D::ISurface {
public:
    // The power-of-two size of the Direct3D texture (GetSize is the image's).
    virtual Graphics2D::SIZE GetTextureSize() = 0;
    virtual int32_t GetPool() = 0;
    virtual bool IsRenderTarget() = 0;
    // Not add-referenced.
    virtual Platform::Gpu::CTexture* GetD3DTexture() = 0;
    virtual bool IsLocked() = 0;
    // Holds level 0 in the surface object until ReleaseSurface.
    virtual bool AcquireSurface() = 0;
    virtual bool ReleaseSurface() = 0;
    virtual bool IsSurfaceAcquired() = 0;
    virtual CD3DSurface* GetSurfaceObject() = 0;
    virtual void OnDeviceLost() = 0;
    virtual void OnDeviceRestore() = 0;
    virtual void OnDeviceDestroy() = 0;
    // Releases the texture keeping what rebuilds it; a device loss meanwhile leaves it alone.
    virtual void Invalidate() = 0;
    virtual void Revalidate() = 0;
    // Same-format copies of (srcX, srcY, width x height) to (dstX, dstY) of level 0.
    virtual bool CopyFromSurface(CD3DSurface* source, int dstX, int dstY, int srcX, int srcY, int width,
                                 int height) = 0;
    virtual bool CopyFromTexture(ID3DTexture* source, int dstX, int dstY, int srcX, int srcY, int width,
                                 int height) = 0;
};

struct D3DTextureRestoreInfo {
    bool lost = false;
    bool invalidated = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
    int32_t pool = 0;
    bool renderTarget = false;
    bool colorKeyed = false;
    std::string fileName;
    bool loadedWithAlpha = false;
};

// The fifteen draw primitives of one blend group, G being nothing, Add, Sub or Overwrite. Positions and
// source rectangles are float pixels (a source may reach into the padding), clip rectangles int pixels
// applied as the viewport, colour an ARGB vertex colour that modulates the texels. Every form returns false
// without drawing when the texture is not created, and calls only forms of its own group.
#define QUON_D3DTEXTURE_DRAW_GROUP(G)                                                                        \
    virtual bool Draw##G##MatrixStretchCentre(const Matrix* matrix, const D3DRectF& dst,                     \
                                              const D3DRectF& src, uint32_t color, float centreX,            \
                                              float centreY);                                                \
    virtual bool Draw##G##MatrixStretchClip(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,  \
                                            const Graphics2D::RECT& clip, uint32_t color);                   \
    virtual bool Draw##G##MatrixStretch(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,      \
                                        uint32_t color);                                                     \
    virtual bool Draw##G##MatrixRectCentre(const Matrix* matrix, float x, float y, const D3DRectF& src,      \
                                           uint32_t color, float centreX, float centreY);                    \
    virtual bool Draw##G##MatrixRectClip(const Matrix* matrix, float x, float y, const D3DRectF& src,        \
                                         const Graphics2D::RECT& clip, uint32_t color);                      \
    virtual bool Draw##G##MatrixClip(const Matrix* matrix, float x, float y, const Graphics2D::RECT& clip,   \
                                     uint32_t color);                                                        \
    virtual bool Draw##G##MatrixRect(const Matrix* matrix, float x, float y, const D3DRectF& src,            \
                                     uint32_t color);                                                        \
    virtual bool Draw##G##Matrix(const Matrix* matrix, float x, float y, uint32_t color);                    \
    virtual bool Draw##G##StretchClip(const D3DRectF& dst, const D3DRectF& src,                              \
                                      const Graphics2D::RECT& clip, uint32_t color);                         \
    virtual bool Draw##G##Stretch(const D3DRectF& dst, const D3DRectF& src, uint32_t color);                 \
    virtual bool Draw##G##RectClip(float x, float y, const D3DRectF& src, const Graphics2D::RECT& clip,      \
                                   uint32_t color);                                                          \
    virtual bool Draw##G##Clip(float x, float y, const Graphics2D::RECT& clip, uint32_t color);              \
    virtual bool Draw##G##Rect(float x, float y, const D3DRectF& src, uint32_t color);                       \
    virtual bool Draw##G(float x, float y, uint32_t color);                                                  \
    virtual bool Draw##G##Vertices(const void* vertices, uint32_t stride, uint32_t format, uint32_t type,    \
                                   uint32_t count);

// Every public operation holds the texture's own lock (texture lock first, then the device's).
class CD3DTexture : public CD3DDeviceReference, public IRestore3DResource, public ID3DTexture {
public:
    using Matrix = Platform::Gpu::Matrix;

    CD3DTexture() = default;
    ~CD3DTexture() override;

    // Sizes go up to powers of two (square where the device demands), at most min(device, 2048). A refused
    // A8R8G8B8, X8R8G8B8, R5G6B5 or X1R5G5B5 becomes A4R4G4B4; a refusal in pool DEFAULT retries in MANAGED.
    // Format 103 follows the back buffer's. Always releases the current texture first.
    virtual bool Create(int width, int height, int32_t format, int32_t pool, bool renderTarget);
    // The picture is staged in the format the texture was created in.
    virtual bool LoadImage(Graphics2D::IImageFile* image, int32_t format, int32_t pool, bool colorKey);
    virtual bool LoadFile(const std::string& path, int32_t format, int32_t pool, bool colorKey);
    // The picture is a grey mask: its blue becomes the texels' alpha.
    virtual bool LoadImageAlpha(Graphics2D::IImageFile* image, int32_t format, int32_t pool);
    virtual bool LoadFileAlpha(const std::string& path, int32_t format, int32_t pool);
    // Any surface, converted to the texture's format.
    virtual bool BltFromSurface(Graphics2D::ISurface* source, int dstX, int dstY, int srcX, int srcY,
                                int width, int height);

    QUON_D3DTEXTURE_DRAW_GROUP()
    QUON_D3DTEXTURE_DRAW_GROUP(Add)
    QUON_D3DTEXTURE_DRAW_GROUP(Sub)
    QUON_D3DTEXTURE_DRAW_GROUP(Overwrite)

    // ISurface.
    void Release() override;
    bool IsCreated() override;
    bool IsColorKeyEnabled() override { return false; }
    bool HasAlphaPlane() override { return false; }
    Graphics2D::SIZE GetSize() override;
    int32_t GetFormat() override;
    Graphics2D::HBITMAP GetHBitmap() override { return nullptr; }
    int GetSurfaceType() override { return Graphics2D::SURFACE_TYPE_D3D_TEXTURE; }
    Graphics2D::HDC GetDC() override { return nullptr; }
    void ReleaseDC() override {}
    bool Lock() override;
    void Unlock() override;
    uint8_t* GetBits() override;
    uint8_t* GetAlphaBits() override { return nullptr; }
    int32_t GetPitch() override;
    int32_t GetAlphaPitch() override { return 0; }
    bool Restore() override;
    // A texture of pool DEFAULT cannot be locked: it is filled through a staging surface.
    bool Clear() override;
    bool Fill(uint32_t color) override;
    bool FillRect(uint32_t color, Graphics2D::RECT rect) override;

    // ID3DTexture.
    Graphics2D::SIZE GetTextureSize() override;
    int32_t GetPool() override;
    bool IsRenderTarget() override;
    Platform::Gpu::CTexture* GetD3DTexture() override;
    bool IsLocked() override;
    bool AcquireSurface() override;
    bool ReleaseSurface() override;
    bool IsSurfaceAcquired() override;
    CD3DSurface* GetSurfaceObject() override { return &m_SurfaceObject; }
    void OnDeviceLost() override;
    void OnDeviceRestore() override;
    void OnDeviceDestroy() override;
    void Invalidate() override;
    void Revalidate() override;
    bool CopyFromSurface(CD3DSurface* source, int dstX, int dstY, int srcX, int srcY, int width,
                         int height) override;
    bool CopyFromTexture(ID3DTexture* source, int dstX, int dstY, int srcX, int srcY, int width,
                         int height) override;

    // Level 0, add-referenced; null when not created.
    Platform::Gpu::CSurface* GetSurface();
    // Zeroed when not created.
    Platform::Gpu::SurfaceDesc GetDesc();
    const std::string& GetFileName() const { return m_FileName; }
    Thread::CCriticalSection* GetSection() { return &m_Section; }
    // The quad of DrawAddStretch, its source term added as it is (ONE, ONE) in place of squared (SRCCOLOR,
    // ONE): a texture that holds a ready term.
    bool DrawSumStretch(const D3DRectF& dst, const D3DRectF& src, uint32_t color);
    // The corners, as a strip of four, that DrawMatrixStretchCentre draws its quad with; false when not
    // created.
    bool GetMatrixStretchQuad(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src, uint32_t color,
                              float centreX, float centreY, ScreenTexturedVertex* quad);

protected:
    // The whole level: a fill or clear covers the padding too, so filtering at the picture's edges reads
    // no stale texels.
    Graphics2D::SIZE _GetBufferSize() override { return GetTextureSize(); }

private:
    struct DrawGroup;
    static const DrawGroup& _Group(D3DBlendGroup group);
    // The additive group's quads with the term as the texture holds it.
    static const DrawGroup& _SumGroup();

    bool _DrawMatrixStretchCentre(const DrawGroup& g, const Matrix* matrix, const D3DRectF& dst,
                                  const D3DRectF& src, uint32_t color, float centreX, float centreY);
    bool _DrawMatrixStretchClip(const DrawGroup& g, const Matrix* matrix, const D3DRectF& dst,
                                const D3DRectF& src, const Graphics2D::RECT& clip, uint32_t color);
    bool _DrawMatrixStretch(const DrawGroup& g, const Matrix* matrix, const D3DRectF& dst,
                            const D3DRectF& src, uint32_t color);
    bool _DrawMatrixRectCentre(const DrawGroup& g, const Matrix* matrix, float x, float y,
                               const D3DRectF& src, uint32_t color, float centreX, float centreY);
    bool _DrawMatrixRectClip(const DrawGroup& g, const Matrix* matrix, float x, float y, const D3DRectF& src,
                             const Graphics2D::RECT& clip, uint32_t color);
    bool _DrawMatrixClip(const DrawGroup& g, const Matrix* matrix, float x, float y,
                         const Graphics2D::RECT& clip, uint32_t color);
    bool _DrawMatrixRect(const DrawGroup& g, const Matrix* matrix, float x, float y, const D3DRectF& src,
                         uint32_t color);
    bool _DrawMatrix(const DrawGroup& g, const Matrix* matrix, float x, float y, uint32_t color);
    bool _DrawStretchClip(const DrawGroup& g, const D3DRectF& dst, const D3DRectF& src,
                          const Graphics2D::RECT& clip, uint32_t color);
    bool _DrawStretch(const DrawGroup& g, const D3DRectF& dst, const D3DRectF& src, uint32_t color);
    bool _DrawRectClip(const DrawGroup& g, float x, float y, const D3DRectF& src,
                       const Graphics2D::RECT& clip, uint32_t color);
    bool _DrawClip(const DrawGroup& g, float x, float y, const Graphics2D::RECT& clip, uint32_t color);
    bool _DrawRect(const DrawGroup& g, float x, float y, const D3DRectF& src, uint32_t color);
    bool _Draw(const DrawGroup& g, float x, float y, uint32_t color);
    bool _DrawVertices(const DrawGroup& g, const void* vertices, uint32_t stride, uint32_t format,
                       uint32_t type, uint32_t count);
    bool _DrawSumVertices(const void* vertices, uint32_t stride, uint32_t format, uint32_t type,
                          uint32_t count);
    D3DRectF _WholeImage();
    // The part of the back buffer a subtractive draw inverts: the primitives' bounds.
    D3DRectF _InvertedArea(const void* vertices, uint32_t stride, uint32_t type, uint32_t count);

    D3DTextureRestoreInfo _MakeRestoreInfo(bool lost, bool invalidated);
    void _Rebuild(const D3DTextureRestoreInfo& info);

    Platform::Gpu::CTexture* m_pTexture = nullptr;
    std::string m_FileName;
    bool m_LoadedWithAlpha = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_TextureWidth = 0;
    int32_t m_TextureHeight = 0;
    int32_t m_Format = 0;
    int32_t m_Pool = 0;
    bool m_RenderTarget = false;
    bool m_Locked = false;
    Platform::Gpu::LockedRect m_LockedRect;
    bool m_ColorKeyed = false;
    bool m_SurfaceAcquired = false;
    CD3DSurface m_SurfaceObject;
    bool m_FollowsBackBuffer = false;
    D3DTextureRestoreInfo m_RestoreInfo;
    // Whether Release has anything to give back or reset: set with the device texture and with the record
    // a loss or an invalidation keeps, cleared by Release. Read without the lock, so that releasing an
    // empty texture (motion textures and text layouts release many) takes none.
    std::atomic<bool> m_Holding{false};
    Thread::CCriticalSection m_Section;
};

// Copies (srcX, srcY, width x height) of the texture to (dstX, dstY) of a 2D surface in its own format.
bool CopyD3DTextureToSurface(CD3DTexture* texture, Graphics2D::ISurface* destination, int dstX, int dstY,
                             int srcX, int srcY, int width, int height);

// Untextured quads over the current target: a fill blended by the colour's alpha, and an inversion 1 - d.
bool DrawFillRect(CD3DDevice* device, uint32_t color, float left, float top, float right, float bottom);
bool DrawInvertRect(CD3DDevice* device, float left, float top, float right, float bottom);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
