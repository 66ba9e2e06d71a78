// A rectangle of pixels: an image surface, a texture's level or the back buffer.
#pragma once

#include "platform/gpu/PixelMemory.h"
#include "platform/gpu/Resource.h"
#include "platform/gpu/Structs.h"

#include <cstdint>
#include <memory>

namespace Platform::Gpu {

// Where a surface's pixels are while the device draws: rows top first at bits + y x pitch.
struct PixelRect {
    Format format = Format::Unknown;
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::uint8_t* bits = nullptr;
};

class CSurface : public CResource {
public:
    HResult GetDesc(SurfaceDesc* desc);

    // Locks the whole surface (rect null) or a rectangle inside it; a locked surface cannot be locked
    // again, used in a copy or drawn into. Surfaces of the default pool (render targets) cannot be locked.
    HResult LockRect(LockedRect* locked, const Rect* rect, std::uint32_t flags);
    HResult UnlockRect();

private:
    friend class CDevice;
    friend class CTexture;

    CSurface(CDevice* device, CUnknown* container, Format format, int width, int height, Pool pool,
             std::uint32_t usage);
    ~CSurface() override;

    void _Invalidate() override;
    // Gives the surface new pixels of another size or format (the back buffer at a reset).
    void _Allocate(Format format, int width, int height);
    // The pixels move into rows lent from elsewhere (the window's frame, for the back buffer), and back into
    // the surface's own memory, which stays meanwhile so that the way back cannot fail.
    void _MoveInto(std::uint8_t* bits, int pitch);
    void _MoveHome();

    bool _IsUsable() const { return m_Valid && !m_Locked; }
    const PixelRect& _Pixels() const { return m_Pixels; }
    std::uint32_t _Usage() const { return m_Usage; }
    // The pixels as a draw samples them: an A8R8G8B8 picture outside the default pool whose every alpha is
    // 255 reads alike as X8R8G8B8, which the draws lay over without blending. Looked at again after a write.
    const PixelRect& _SampledPixels();
    // The same for a draw that reads only the rows from top up to bottom, which may be opaque where the
    // rest is not (a picture's tile over padding).
    const PixelRect& _SampledRows(int top, int bottom);
    // The pixels may have been written outside a draw into the surface.
    void _Written() { m_Opacity = Opacity::Unknown; }

    enum class Opacity : std::uint8_t { Unknown, Opaque, Translucent };

    PixelRect m_Pixels;
    PixelMemory m_Storage;
    int m_StoragePitch = 0;
    std::uint32_t m_Usage;
    bool m_Locked = false;
    Opacity m_Opacity = Opacity::Unknown;
    // The rows from the top whose every alpha is 255, once the opacity is known.
    int m_OpaqueRows = 0;
    PixelRect m_OpaqueView;
};

} // namespace Platform::Gpu
