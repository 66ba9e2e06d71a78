// The 2D surface interface shared by every kind of pixel buffer, and the face of those made from files.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/graphics2d/GdiHandle.h"
#include "engine/base/graphics2d/Geometry.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

inline constexpr uint32_t kDefaultColorKey = 0xFF00FF00;

// What GetSurfaceType answers for each kind (4 is not used).
inline constexpr int SURFACE_TYPE_DIB = 0;
inline constexpr int SURFACE_TYPE_DIB_SECTION = 1;
inline constexpr int SURFACE_TYPE_DIRECT_DRAW = 2;
inline constexpr int SURFACE_TYPE_PROXY = 3;
inline constexpr int SURFACE_TYPE_D3D_SURFACE = 5;
inline constexpr int SURFACE_TYPE_D3D_TEXTURE = 6;
inline constexpr int SURFACE_TYPE_TEXT = 7;

// Pixels are stored top row first: row y starts at GetBits() + y x GetPitch(), valid while locked. An
// optional alpha plane holds one byte per pixel and stands for the pixel's alpha where it exists.
// The shared operations do nothing (false, 0) on a surface that is not created, lock the surface while
// they work, and ignore whatever lies outside it.
class ISurface {
public:
    // Takes the window of the calling thread's application.
    ISurface();
    ISurface(const ISurface&) = delete;
    ISurface& operator=(const ISurface&) = delete;
    virtual ~ISurface() = default;

    // Frees the storage; the object can be created or loaded again.
    virtual void Release() = 0;
    virtual bool IsCreated() = 0;
    // The colour-key flag given to Create or Load; the blitter reads it from every source.
    virtual bool IsColorKeyEnabled() = 0;
    virtual bool HasAlphaPlane() = 0;
    virtual SIZE GetSize() = 0;
    virtual int32_t GetFormat() = 0;
    // Null where the surface has no GDI bitmap.
    virtual HBITMAP GetHBitmap() = 0;
    virtual int GetSurfaceType() = 0;
    // Null where the surface offers no device context.
    virtual HDC GetDC() = 0;
    virtual void ReleaseDC() = 0;
    virtual bool Lock() = 0;
    virtual void Unlock() = 0;
    virtual uint8_t* GetBits() = 0;
    // Null without an alpha plane.
    virtual uint8_t* GetAlphaBits() = 0;
    virtual int32_t GetPitch() = 0;
    virtual int32_t GetAlphaPitch() = 0;
    // Creates lost storage again; false when the surface is not created.
    virtual bool Restore() = 0;

    // Writes the colour's red, green and blue; alpha bits and the plane (when present) become 255.
    virtual void SetPixel(int x, int y, uint32_t colour);
    // A8R8G8B8; the alpha is the format's own (255 without) times the plane byte / 255. 0 outside.
    virtual uint32_t GetPixel(int x, int y);
    // The plane byte when there is a plane, else the format's alpha bits; a pixel with neither is left.
    virtual void SetPixelAlpha(int x, int y, uint8_t alpha);
    virtual uint8_t GetPixelAlpha(int x, int y);
    // Every pixel byte and plane byte becomes 0.
    virtual bool Clear();
    virtual bool Fill(uint32_t colour);
    // The colour in the surface's format; with a plane the plane takes the colour's alpha and alpha bits
    // become 255. False for a format the fill does not know.
    virtual bool FillRect(uint32_t colour, RECT rect);
    virtual bool FillRgb(uint32_t colour);
    // Only red, green and blue change; alpha bits and the plane stay.
    virtual bool FillRgbRect(uint32_t colour, RECT rect);
    virtual bool FillZero(uint32_t ignored);
    virtual bool FillZeroRect(uint32_t ignored, RECT rect);
    // Copies srcRect of the source scaled into dstRect (nearest pixel, clipped to this surface); true when
    // it drew or nothing was visible.
    virtual bool StretchBlt(ISurface* source, RECT dstRect, RECT srcRect);
    virtual void SetColorKey(uint32_t argb);
    // The key at the precision of this surface's format, low bits and alpha 0; the stored key itself for
    // R8G8B8, A8R8G8B8, X8R8G8B8 and any other code.
    virtual uint32_t GetColorKeyInFormat();
    virtual void SetHWnd(HWND hWnd);
    virtual HWND GetHWnd();
    virtual void SetAutoRestore(bool autoRestore);
    virtual bool IsAutoRestore();
    // Called by the blitter on the destination after a scaled copy and after every copy or blend, with
    // what it was asked and the rectangle it touched ({0, 0, 0, 0} when none).
    virtual void OnStretchBlitted(ISurface* source, const RECT& dstRect, const RECT& srcRect,
                                  const RECT& clipRect, int opacity, int mode, const RECT& modified);
    virtual void OnBlended(ISurface* source, int x, int y, const RECT& srcRect, const RECT& clipRect,
                           int opacity, int mode, const RECT& modified);

protected:
    RECT _WholeRect();
    // The extent of the locked pixels that clears and fills may reach; larger than the picture where a
    // surface keeps padding beside it.
    virtual SIZE _GetBufferSize() { return GetSize(); }

private:
    HWND m_hWnd;
    bool m_AutoRestore = true;
    uint32_t m_ColorKey = kDefaultColorKey;
};

class ISurfaceImage : public ISurface {
public:
    // format: one of the ten codes or FORMAT_DESKTOP. needDC asks a proxy for a GDI-capable inner surface.
    virtual bool Create(int width, int height, bool alphaPlane, bool colorKeyFlag, int32_t format,
                        bool needDC) = 0;
    virtual bool Load(const std::string& path, bool colorKeyFlag, int32_t format, bool needDC) = 0;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
