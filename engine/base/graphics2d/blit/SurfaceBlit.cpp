// The entry points on two surfaces: lock, check, gather the buffers, dispatch, report the touched area.
#include "engine/base/graphics2d/Surface.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "engine/base/graphics2d/blit/SurfacePairLock.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT WholeRect(ISurface* surface) {
    const SIZE size = surface->GetSize();
    return {0, 0, size.cx, size.cy};
}

// The source's key at its own precision, marked as a key for the blend's four-byte comparison.
uint32_t GetBlendColorKey(ISurface* source) {
    return source->GetColorKeyInFormat() | 0xFF000000;
}

} // namespace

bool BlitSurfaceClipped(ISurface* destination, ISurface* source, int32_t x, int32_t y, RECT srcRect,
                        RECT clipRect) {
    const CSurfacePairLock locks(destination, source);
    if (!locks.CanBlit(srcRect, clipRect)) {
        return false;
    }
    const SIZE dstSize = destination->GetSize();
    const SIZE srcSize = source->GetSize();
    const bool result = DispatchCopyRect(
        destination->GetBits(), source->GetBits(), destination->GetFormat(), source->GetFormat(),
        destination->GetAlphaBits(), source->GetAlphaBits(), source->IsColorKeyEnabled(),
        destination->GetPitch(), source->GetPitch(), destination->GetAlphaPitch(), source->GetAlphaPitch(),
        dstSize.cx, dstSize.cy, srcSize.cx, srcSize.cy, x, y, srcRect, clipRect);
    destination->OnBlended(source, x, y, srcRect, clipRect, 255, 0,
                           GetBlitModifiedRect(destination, source, x, y, srcRect, clipRect));
    return result;
}

bool BlitSurfaceRect(ISurface* destination, ISurface* source, int32_t x, int32_t y, RECT srcRect) {
    if (destination == nullptr) {
        return false;
    }
    return BlitSurfaceClipped(destination, source, x, y, srcRect, WholeRect(destination));
}

bool BlendSurfaceClipped(ISurface* source, ISurface* destination, int32_t opacity, int32_t x, int32_t y,
                         RECT srcRect, RECT clipRect) {
    const CSurfacePairLock locks(destination, source);
    if (!locks.CanBlit(srcRect, clipRect)) {
        return false;
    }
    const SIZE dstSize = destination->GetSize();
    const SIZE srcSize = source->GetSize();
    const bool result =
        DispatchBlendRect(destination->GetBits(), source->GetBits(), destination->GetFormat(),
                          source->GetFormat(), destination->GetAlphaBits(), source->GetAlphaBits(),
                          source->IsColorKeyEnabled(), GetBlendColorKey(source), destination->GetPitch(),
                          source->GetPitch(), destination->GetAlphaPitch(), source->GetAlphaPitch(), opacity,
                          dstSize.cx, dstSize.cy, srcSize.cx, srcSize.cy, x, y, srcRect, clipRect);
    destination->OnBlended(source, x, y, srcRect, clipRect, opacity, 0,
                           GetBlitModifiedRect(destination, source, x, y, srcRect, clipRect));
    return result;
}

bool BlendSurfaceRect(ISurface* source, ISurface* destination, int32_t opacity, int32_t x, int32_t y,
                      RECT srcRect) {
    if (destination == nullptr) {
        return false;
    }
    return BlendSurfaceClipped(source, destination, opacity, x, y, srcRect, WholeRect(destination));
}

bool BlendSurface(ISurface* source, ISurface* destination, int32_t opacity, int32_t x, int32_t y) {
    if (source == nullptr) {
        return false;
    }
    return BlendSurfaceRect(source, destination, opacity, x, y, WholeRect(source));
}

RECT GetBlitModifiedRect(ISurface* destination, ISurface* source, int32_t x, int32_t y, RECT srcRect,
                         RECT clipRect) {
    const CSurfacePairLock locks(destination, source);
    if (!locks.CanBlit(srcRect, clipRect)) {
        return {};
    }
    const SIZE dstSize = destination->GetSize();
    const SIZE srcSize = source->GetSize();
    return DispatchModifiedRect(destination->GetFormat(), source->GetFormat(), dstSize.cx, dstSize.cy,
                                srcSize.cx, srcSize.cy, x, y, srcRect, clipRect);
}

bool StretchBlitSurfaceClipped(ISurface* destination, ISurface* source, RECT dstRect, RECT srcRect,
                               RECT clipRect) {
    const CSurfacePairLock locks(destination, source);
    if (!locks.CanBlit(srcRect, clipRect) || IsEmpty(dstRect)) {
        return false;
    }
    const SIZE dstSize = destination->GetSize();
    const SIZE srcSize = source->GetSize();
    const bool result = StretchBlitRect(destination->GetFormat(), source->GetFormat(), destination->GetBits(),
                                        source->GetBits(), destination->GetAlphaBits(),
                                        source->GetAlphaBits(), destination->GetPitch(), source->GetPitch(),
                                        destination->GetAlphaPitch(), source->GetAlphaPitch(), dstSize.cx,
                                        dstSize.cy, srcSize.cx, srcSize.cy, dstRect, srcRect, clipRect);
    destination->OnStretchBlitted(
        source, dstRect, srcRect, clipRect, 255, 0,
        GetStretchBlitModifiedRect(destination, source, dstRect, srcRect, clipRect));
    return result;
}

RECT GetStretchBlitModifiedRect(ISurface* destination, ISurface* source, RECT dstRect, RECT srcRect,
                                RECT clipRect) {
    const CSurfacePairLock locks(destination, source);
    if (!locks.CanBlit(srcRect, clipRect) || IsEmpty(dstRect)) {
        return {};
    }
    const SIZE dstSize = destination->GetSize();
    const SIZE srcSize = source->GetSize();
    return DispatchStretchModifiedRect(destination->GetFormat(), source->GetFormat(), dstSize.cx, dstSize.cy,
                                       srcSize.cx, srcSize.cy, dstRect, srcRect, clipRect);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
