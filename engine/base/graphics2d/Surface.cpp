// The operations every surface shares: pixel access, fills, the colour key and the owner window.
#include "engine/base/graphics2d/Surface.h"

#include "engine/base/appframe/AppManager.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/SurfaceLocker.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

constexpr RECT kOnePixelRect = {0, 0, 1, 1};

} // namespace

ISurface::ISurface() : m_hWnd(AppFrame::CAppManager::GetHWnd()) {}

RECT ISurface::_WholeRect() {
    const SIZE size = GetSize();
    return {0, 0, size.cx, size.cy};
}

void ISurface::SetPixel(int x, int y, uint32_t colour) {
    if (!IsCreated()) {
        return;
    }
    CSurfaceLocker locker(this);
    uint8_t pixel[4];
    std::memcpy(pixel, &colour, sizeof(pixel));
    const SIZE size = GetSize();
    DispatchCopyRect(GetBits(), pixel, GetFormat(), FORMAT_X8R8G8B8, GetAlphaBits(), nullptr, false,
                     GetPitch(), 4, GetAlphaPitch(), 0, size.cx, size.cy, 1, 1, x, y, kOnePixelRect,
                     _WholeRect());
}

uint32_t ISurface::GetPixel(int x, int y) {
    if (!IsCreated()) {
        return 0;
    }
    const SIZE size = GetSize();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) {
        return 0;
    }
    CSurfaceLocker locker(this);
    uint8_t pixel[4] = {0, 0, 0, 0};
    const RECT source = {x, y, x + 1, y + 1};
    DispatchCopyRect(pixel, GetBits(), FORMAT_A8R8G8B8, GetFormat(), nullptr, GetAlphaBits(), false, 4,
                     GetPitch(), 0, GetAlphaPitch(), 1, 1, size.cx, size.cy, 0, 0, source, kOnePixelRect);
    uint32_t colour;
    std::memcpy(&colour, pixel, sizeof(colour));
    return colour;
}

void ISurface::SetPixelAlpha(int x, int y, uint8_t alpha) {
    if (!IsCreated()) {
        return;
    }
    CSurfaceLocker locker(this);
    const SIZE size = GetSize();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) {
        return;
    }
    if (uint8_t* plane = GetAlphaBits()) {
        plane[static_cast<ptrdiff_t>(y) * GetAlphaPitch() + x] = alpha;
        return;
    }
    uint8_t* bits = GetBits();
    if (bits == nullptr) {
        return;
    }
    const int32_t format = GetFormat();
    uint8_t* pixel =
        bits + static_cast<ptrdiff_t>(y) * GetPitch() + static_cast<ptrdiff_t>(x) * GetBytesPerPixel(format);
    switch (format) {
    case FORMAT_A8R8G8B8:
        SetPixelAlphaBits<FORMAT_A8R8G8B8>(pixel, alpha);
        break;
    case FORMAT_A1R5G5B5:
        SetPixelAlphaBits<FORMAT_A1R5G5B5>(pixel, alpha);
        break;
    case FORMAT_A4R4G4B4:
        SetPixelAlphaBits<FORMAT_A4R4G4B4>(pixel, alpha);
        break;
    case FORMAT_A8R3G3B2:
        SetPixelAlphaBits<FORMAT_A8R3G3B2>(pixel, alpha);
        break;
    default:
        break;
    }
}

uint8_t ISurface::GetPixelAlpha(int x, int y) {
    return static_cast<uint8_t>(GetPixel(x, y) >> 24);
}

bool ISurface::Clear() {
    if (!IsCreated()) {
        return false;
    }
    CSurfaceLocker locker(this);
    const SIZE size = _GetBufferSize();
    if (uint8_t* bits = GetBits()) {
        std::memset(bits, 0, static_cast<size_t>(GetPitch()) * static_cast<size_t>(size.cy));
    }
    if (uint8_t* plane = GetAlphaBits()) {
        std::memset(plane, 0, static_cast<size_t>(GetAlphaPitch()) * static_cast<size_t>(size.cy));
    }
    return true;
}

bool ISurface::Fill(uint32_t colour) {
    return FillRect(colour, _WholeRect());
}

bool ISurface::FillRect(uint32_t colour, RECT rect) {
    if (!IsCreated()) {
        return false;
    }
    CSurfaceLocker locker(this);
    const SIZE size = _GetBufferSize();
    return DispatchFillRect(GetFormat(), GetBits(), GetPitch(), GetAlphaBits(), GetAlphaPitch(), colour,
                            size.cx, size.cy, rect);
}

bool ISurface::FillRgb(uint32_t colour) {
    return FillRgbRect(colour, _WholeRect());
}

bool ISurface::FillRgbRect(uint32_t colour, RECT rect) {
    if (!IsCreated()) {
        return false;
    }
    CSurfaceLocker locker(this);
    const SIZE size = _GetBufferSize();
    return DispatchFillRectRgb(GetFormat(), GetBits(), GetPitch(), colour, size.cx, size.cy, rect);
}

bool ISurface::FillZero(uint32_t ignored) {
    return FillZeroRect(ignored, _WholeRect());
}

bool ISurface::FillZeroRect(uint32_t, RECT rect) {
    return FillRect(0, rect);
}

bool ISurface::StretchBlt(ISurface* source, RECT dstRect, RECT srcRect) {
    if (!IsCreated()) {
        return false;
    }
    return StretchBlitSurfaceClipped(this, source, dstRect, srcRect, _WholeRect());
}

void ISurface::SetColorKey(uint32_t argb) {
    m_ColorKey = argb;
}

uint32_t ISurface::GetColorKeyInFormat() {
    const int32_t format = GetFormat();
    switch (format) {
    case FORMAT_R5G6B5:
    case FORMAT_X1R5G5B5:
    case FORMAT_A1R5G5B5:
    case FORMAT_A4R4G4B4:
    case FORMAT_X4R4G4B4:
    case FORMAT_R3G3B2:
    case FORMAT_A8R3G3B2: {
        const PixelColor precision = GetChannelPrecision(format);
        const uint32_t mask = (precision.r << 16) | (precision.g << 8) | precision.b;
        return m_ColorKey & mask;
    }
    default:
        return m_ColorKey;
    }
}

void ISurface::SetHWnd(HWND hWnd) {
    m_hWnd = hWnd;
}

HWND ISurface::GetHWnd() {
    return m_hWnd;
}

void ISurface::SetAutoRestore(bool autoRestore) {
    m_AutoRestore = autoRestore;
}

bool ISurface::IsAutoRestore() {
    return m_AutoRestore;
}

void ISurface::OnStretchBlitted(ISurface*, const RECT&, const RECT&, const RECT&, int, int, const RECT&) {}

void ISurface::OnBlended(ISurface*, int, int, const RECT&, const RECT&, int, int, const RECT&) {}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
