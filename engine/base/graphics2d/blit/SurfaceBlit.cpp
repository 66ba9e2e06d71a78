// The entry points on two surfaces: lock, check, gather the buffers, dispatch, report the touched area.
#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/Surface.h"
#include "engine/base/graphics2d/SurfaceLocker.h"
#include "engine/base/graphics2d/blit/Blitter.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT WholeRect(ISurface* surface) {
    const SIZE size = surface->GetSize();
    return {0, 0, size.cx, size.cy};
}

// Both surfaces present, created and locked, and the rectangles not empty.
bool CanBlit(ISurface* destination, ISurface* source, const CSurfaceLocker& dstLock,
             const CSurfaceLocker& srcLock, const RECT& srcRect, const RECT& clipRect) {
    return destination != nullptr && source != nullptr && destination->IsCreated() && source->IsCreated() &&
           !IsEmpty(srcRect) && !IsEmpty(clipRect) && dstLock.IsLocked() && srcLock.IsLocked();
}

// The destination rectangle a copy or blend writes, or {0, 0, 0, 0}.
RECT GetModifiedRect(ISurface* destination, ISurface* source, int x, int y, RECT srcRect,
                     const RECT& clipRect) {
    const SIZE dstSize = destination->GetSize();
    const SIZE srcSize = source->GetSize();
    POINT point = {x, y};
    if (!ClipBlitRect(srcRect, point, clipRect, dstSize.cx, dstSize.cy, srcSize.cx, srcSize.cy)) {
        return {};
    }
    return {point.x, point.y, point.x + srcRect.right - srcRect.left, point.y + srcRect.bottom - srcRect.top};
}

uint32_t GetBlendColorKey(ISurface* source) {
    return source->GetColorKeyInFormat() | 0xFF000000;
}

} // namespace

bool BlitSurfaceRect(ISurface* destination, ISurface* source, int x, int y, RECT srcRect) {
    CSurfaceLocker dstLock(destination);
    CSurfaceLocker srcLock(source);
    const RECT clipRect = destination != nullptr ? WholeRect(destination) : RECT{};
    if (!CanBlit(destination, source, dstLock, srcLock, srcRect, clipRect)) {
        return false;
    }
    const bool result = DispatchCopyRect(
        destination->GetBits(), source->GetBits(), destination->GetFormat(), source->GetFormat(),
        destination->GetAlphaBits(), source->GetAlphaBits(), source->IsColorKeyEnabled(),
        destination->GetPitch(), source->GetPitch(), destination->GetAlphaPitch(), source->GetAlphaPitch(),
        destination->GetSize(), source->GetSize(), srcRect, POINT{x, y}, clipRect);
    destination->OnBlended(source, x, y, srcRect, clipRect, 255, 0,
                           GetModifiedRect(destination, source, x, y, srcRect, clipRect));
    return result;
}

bool BlendSurface(ISurface* source, ISurface* destination, int opacity, int x, int y) {
    if (source == nullptr) {
        return false;
    }
    CSurfaceLocker dstLock(destination);
    CSurfaceLocker srcLock(source);
    const RECT srcRect = WholeRect(source);
    const RECT clipRect = destination != nullptr ? WholeRect(destination) : RECT{};
    if (!CanBlit(destination, source, dstLock, srcLock, srcRect, clipRect)) {
        return false;
    }
    const bool result =
        DispatchBlendRect(destination->GetBits(), source->GetBits(), destination->GetFormat(),
                          source->GetFormat(), destination->GetAlphaBits(), source->GetAlphaBits(),
                          source->IsColorKeyEnabled(), GetBlendColorKey(source), destination->GetPitch(),
                          source->GetPitch(), destination->GetAlphaPitch(), source->GetAlphaPitch(), opacity,
                          destination->GetSize(), source->GetSize(), srcRect, POINT{x, y}, clipRect);
    destination->OnBlended(source, x, y, srcRect, clipRect, opacity, 0,
                           GetModifiedRect(destination, source, x, y, srcRect, clipRect));
    return result;
}

bool StretchBlitSurfaceClipped(ISurface* destination, ISurface* source, RECT dstRect, RECT srcRect,
                               RECT clipRect) {
    CSurfaceLocker dstLock(destination);
    CSurfaceLocker srcLock(source);
    if (!CanBlit(destination, source, dstLock, srcLock, srcRect, clipRect) || IsEmpty(dstRect)) {
        return false;
    }
    if (!IsPixelFormat(destination->GetFormat()) || !IsPixelFormat(source->GetFormat()) ||
        destination->GetBits() == nullptr || source->GetBits() == nullptr) {
        return false;
    }
    const SIZE dstSize = destination->GetSize();
    const SIZE srcSize = source->GetSize();
    RECT clippedDst = dstRect;
    RECT clippedSrc = srcRect;
    const bool visible =
        ClipStretchBlitRect(clippedDst, clippedSrc, clipRect, dstSize.cx, dstSize.cy, srcSize.cx, srcSize.cy);
    destination->OnStretchBlitted(source, dstRect, srcRect, clipRect, 255, 0, visible ? clippedDst : RECT{});
    return !visible;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
