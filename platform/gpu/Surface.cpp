// A rectangle of pixels: an image surface, a texture's level or the back buffer.
#include "platform/gpu/Surface.h"

#include "platform/gpu/Caps.h"
#include "platform/gpu/Format.h"

#include <cstddef>
#include <cstring>

namespace Platform::Gpu {
namespace {

constexpr int kRowAlignment = 16;
// Rows this many bytes apart fall into the same sets of the data caches: one cache line more keeps the texels
// of a column, read down a picture, in different sets.
constexpr int kCacheSetPeriod = 4096;
constexpr int kCacheLine = 64;
constexpr std::size_t kStorageAlignment = 32;

void CopyRows(const PixelRect& from, std::uint8_t* to, int pitch) {
    const std::size_t bytes = static_cast<std::size_t>(from.width) * BytesPerPixel(from.format);
    for (int y = 0; y < from.height; ++y) {
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * pitch,
                    from.bits + static_cast<std::ptrdiff_t>(y) * from.pitch, bytes);
    }
}

} // namespace

CSurface::CSurface(CDevice* device, CUnknown* container, Format format, int width, int height, Pool pool,
                   std::uint32_t usage)
    : CResource(device, pool, container), m_Usage(usage) {
    _Allocate(format, width, height);
}

CSurface::~CSurface() = default;

void CSurface::_Allocate(Format format, int width, int height) {
    int pitch = (width * BytesPerPixel(format) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    if (pitch % kCacheSetPeriod == 0) {
        pitch += kCacheLine;
    }
    std::size_t size = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height);
    size = (size + kStorageAlignment - 1) / kStorageAlignment * kStorageAlignment;
    m_Storage = AllocatePixelMemory(size == 0 ? kStorageAlignment : size);
    m_Pixels = {format, width, height, pitch, m_Storage.get()};
    m_StoragePitch = pitch;
    m_Valid = m_Storage != nullptr;
    m_Locked = false;
    m_Opacity = Opacity::Unknown;
}

void CSurface::_MoveInto(std::uint8_t* bits, int pitch) {
    CopyRows(m_Pixels, bits, pitch);
    m_Pixels.bits = bits;
    m_Pixels.pitch = pitch;
}

void CSurface::_MoveHome() {
    if (m_Pixels.bits == m_Storage.get()) {
        return;
    }
    CopyRows(m_Pixels, m_Storage.get(), m_StoragePitch);
    m_Pixels.bits = m_Storage.get();
    m_Pixels.pitch = m_StoragePitch;
}

const PixelRect& CSurface::_SampledPixels() {
    if (m_Pixels.format != Format::A8R8G8B8 || m_Pool == Pool::Default) {
        return m_Pixels;
    }
    if (m_Opacity == Opacity::Unknown) {
        int y = 0;
        while (y < m_Pixels.height &&
               IsOpaqueRow(reinterpret_cast<const std::uint32_t*>(m_Pixels.bits + y * m_Pixels.pitch),
                           m_Pixels.width)) {
            ++y;
        }
        m_OpaqueRows = y;
        m_Opacity = y == m_Pixels.height ? Opacity::Opaque : Opacity::Translucent;
        m_OpaqueView = m_Pixels;
        m_OpaqueView.format = Format::X8R8G8B8;
    }
    return m_Opacity == Opacity::Opaque ? m_OpaqueView : m_Pixels;
}

const PixelRect& CSurface::_SampledRows(int top, int bottom) {
    const PixelRect& pixels = _SampledPixels();
    return m_Opacity == Opacity::Translucent && top >= 0 && bottom <= m_OpaqueRows ? m_OpaqueView : pixels;
}

void CSurface::_Invalidate() {
    m_Storage.reset();
    m_Pixels.bits = nullptr;
    m_Valid = false;
    m_Locked = false;
}

HResult CSurface::GetDesc(SurfaceDesc* desc) {
    std::lock_guard lock(_Mutex());
    if (desc == nullptr) {
        return Result::InvalidCall;
    }
    desc->Format = m_Pixels.format;
    desc->Type = ResourceType::Surface;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->Size = static_cast<std::uint32_t>(m_Pixels.pitch * m_Pixels.height);
    desc->MultiSampleType = 0;
    desc->Width = static_cast<std::uint32_t>(m_Pixels.width);
    desc->Height = static_cast<std::uint32_t>(m_Pixels.height);
    return Result::Ok;
}

HResult CSurface::LockRect(LockedRect* locked, const Rect* rect, std::uint32_t) {
    std::lock_guard lock(_Mutex());
    if (locked == nullptr || !m_Valid || m_Locked || m_Pool == Pool::Default) {
        return Result::InvalidCall;
    }
    if (HResult forced = TakeInjectedFailure(Call::LockRect); Failed(forced)) {
        return forced;
    }
    Rect area{0, 0, m_Pixels.width, m_Pixels.height};
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->right > m_Pixels.width ||
            rect->bottom > m_Pixels.height || rect->left >= rect->right || rect->top >= rect->bottom) {
            return Result::InvalidCall;
        }
        area = *rect;
    }
    locked->Pitch = m_Pixels.pitch;
    locked->pBits = m_Pixels.bits + area.top * m_Pixels.pitch + area.left * BytesPerPixel(m_Pixels.format);
    m_Locked = true;
    _Written();
    return Result::Ok;
}

HResult CSurface::UnlockRect() {
    std::lock_guard lock(_Mutex());
    if (!m_Locked) {
        return Result::InvalidCall;
    }
    m_Locked = false;
    return Result::Ok;
}

} // namespace Platform::Gpu
