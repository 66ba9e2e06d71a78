// What every pass shares: the member's arguments and prologue, the format dispatch, and the three surface
// entries, each written once for all passes.
#pragma once

#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/Surface.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "engine/base/graphics2d/blit/PixelCursor.h"
#include "engine/base/graphics2d/blit/SurfacePairLock.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Graphics2D::ISurface;
using Graphics2D::PixelCursor;
using Graphics2D::POINT;
using Graphics2D::RECT;

// The member argument list: the dispatcher's arguments without the flag and the two formats.
struct PassArgs {
    uint8_t* dstBits = nullptr;
    const uint8_t* srcBits = nullptr;
    uint8_t* dstAlphaBits = nullptr;
    const uint8_t* srcAlphaBits = nullptr;
    bool colorKeyOn = false;
    uint32_t colorKey = 0;
    int32_t dstPitch = 0;
    int32_t srcPitch = 0;
    int32_t dstAlphaPitch = 0;
    int32_t srcAlphaPitch = 0;
    int32_t progress = 0;
    int32_t dstWidth = 0;
    int32_t dstHeight = 0;
    int32_t srcWidth = 0;
    int32_t srcHeight = 0;
    int32_t x = 0;
    int32_t y = 0;
    RECT srcRect;
    RECT clipRect;
};

// A member past its prologue: the clamped progress, the clipped source rectangle and point, and the cursor
// filled for the call (its rows not yet placed).
struct PassStart {
    int32_t progress = 0;
    RECT srcRect;
    POINT point;
    PixelCursor cursor;
};

enum class PassPrologue {
    Refused,     // null pixels: the member answers false
    NothingLeft, // clipped away: the member answers true without writing
    Run,
};

// Null test, progress clamp (below 0 to 0, above 1023 to 1024), clip, cursor.
inline PassPrologue BeginPass(const PassArgs& args, PassStart* start) {
    if (args.dstBits == nullptr || args.srcBits == nullptr) {
        return PassPrologue::Refused;
    }
    start->progress = args.progress < 0 ? 0 : args.progress > 1023 ? 1024 : args.progress;
    start->srcRect = args.srcRect;
    start->point = {args.x, args.y};
    if (!Graphics2D::ClipBlitRect(start->srcRect, start->point, args.clipRect, args.dstWidth, args.dstHeight,
                                  args.srcWidth, args.srcHeight)) {
        return PassPrologue::NothingLeft;
    }
    start->cursor.Init(args.dstBits, args.srcBits, args.dstAlphaBits, args.srcAlphaBits, args.colorKeyOn,
                       args.colorKey, args.dstPitch, args.srcPitch, args.dstAlphaPitch, args.srcAlphaPitch);
    return PassPrologue::Run;
}

// A member: the prologue, then Body(args, start) when something is left to write. False only for null
// pixels.
template <auto Body>
bool RunPassMember(const PassArgs& args) {
    PassStart start;
    switch (BeginPass(args, &start)) {
    case PassPrologue::Refused:
        return false;
    case PassPrologue::NothingLeft:
        return true;
    case PassPrologue::Run:
        break;
    }
    Body(args, start);
    return true;
}

// Pass::Member<D, S>::Run(const PassArgs&) is the pass's member for each ordered pair of formats.
template <typename Pass>
bool DispatchPass(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                  uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn, uint32_t colorKey,
                  int32_t dstPitch, int32_t srcPitch, int32_t dstAlphaPitch, int32_t srcAlphaPitch,
                  int32_t progress, int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight,
                  int32_t x, int32_t y, RECT srcRect, RECT clipRect) {
    static constexpr auto kMembers = Graphics2D::MakePairTable<Pass::template Member>();
    const int pair = Graphics2D::GetPixelFormatPairIndex(dstFormat, srcFormat);
    if (pair < 0) {
        return false;
    }
    const PassArgs args = {dstBits,  srcBits,  dstAlphaBits, srcAlphaBits,  colorKeyOn,
                           colorKey, dstPitch, srcPitch,     dstAlphaPitch, srcAlphaPitch,
                           progress, dstWidth, dstHeight,    srcWidth,      srcHeight,
                           x,        y,        srcRect,      clipRect};
    return kMembers[pair](args);
}

// Locks, checks, gathers, dispatches, then tells the destination which rectangle the pass covered (whatever
// the dispatch answered once the checks passed).
template <typename Pass>
bool PassSurfaceClipped(ISurface* source, ISurface* destination, int32_t progress, int32_t x, int32_t y,
                        RECT srcRect, RECT clipRect) {
    const Graphics2D::CSurfacePairLock locks(destination, source);
    if (!locks.CanBlit(srcRect, clipRect)) {
        return false;
    }
    const Graphics2D::SIZE dstSize = destination->GetSize();
    const Graphics2D::SIZE srcSize = source->GetSize();
    const bool result = DispatchPass<Pass>(
        destination->GetBits(), source->GetBits(), destination->GetFormat(), source->GetFormat(),
        destination->GetAlphaBits(), source->GetAlphaBits(), source->IsColorKeyEnabled(),
        source->GetColorKeyInFormat() | 0xFF000000, destination->GetPitch(), source->GetPitch(),
        destination->GetAlphaPitch(), source->GetAlphaPitch(), progress, dstSize.cx, dstSize.cy, srcSize.cx,
        srcSize.cy, x, y, srcRect, clipRect);
    destination->OnBlended(source, x, y, srcRect, clipRect, 255, progress,
                           Graphics2D::GetBlitModifiedRect(destination, source, x, y, srcRect, clipRect));
    return result;
}

template <typename Pass>
bool PassSurfaceRect(ISurface* source, ISurface* destination, int32_t progress, int32_t x, int32_t y,
                     RECT srcRect) {
    if (destination == nullptr) {
        return false;
    }
    const Graphics2D::SIZE size = destination->GetSize();
    return PassSurfaceClipped<Pass>(source, destination, progress, x, y, srcRect,
                                    RECT{0, 0, size.cx, size.cy});
}

template <typename Pass>
bool PassSurface(ISurface* source, ISurface* destination, int32_t progress, int32_t x, int32_t y) {
    if (source == nullptr) {
        return false;
    }
    const Graphics2D::SIZE size = source->GetSize();
    return PassSurfaceRect<Pass>(source, destination, progress, x, y, RECT{0, 0, size.cx, size.cy});
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
