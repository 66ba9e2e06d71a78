// The horizontal streak pass: every row of the placed rectangle cut into runs, spilling past its ends.
#include "engine/base/graphics3d/transition_passes/OpaquePixel.h"
#include "engine/base/graphics3d/transition_passes/PassFrame.h"
#include "engine/base/graphics3d/transition_passes/PassRandom.h"
#include "engine/base/graphics3d/transition_passes/RunMemo.h"
#include "engine/base/graphics3d/transition_passes/StreakRuns.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

struct Streak1Pass;

template <int32_t D, int32_t S>
void Streak1Body(const PassArgs& args, PassStart& start) {
    Math::CRandom& random = GetPassRandom<Streak1Pass, D, S>();
    PixelCursor& cursor = start.cursor;
    // Rows are walked from x = 0, so run positions are whole-row positions.
    Graphics2D::SetCursorDstPos<D>(cursor, 0, start.point.y);
    Graphics2D::SetCursorSrcPos<S>(cursor, 0, start.srcRect.top);
    const int32_t spread = 1024 - start.progress;
    const int32_t width = start.srcRect.right - start.srcRect.left;
    const int32_t dstLow = std::max(0, args.clipRect.left);
    const int32_t dstHigh = std::min(args.dstWidth, args.clipRect.right);
    CRunMemo<D> memo;
    for (int32_t row = start.srcRect.top; row < start.srcRect.bottom; ++row, cursor.NextRow()) {
        memo.Forget();
        CutIntoRuns(random, spread, width, start.point.x, start.srcRect.left, args.srcWidth, dstLow, dstHigh,
                    [&](int32_t source, int32_t first, int32_t last) {
                        if constexpr (kOpaqueShortcut<D, S>) {
                            if (cursor.mode == Graphics2D::BLIT_PLAIN) {
                                const uint8_t* pixel = cursor.srcRow + static_cast<ptrdiff_t>(source) * 4;
                                for (int32_t destination = first; destination < last; ++destination) {
                                    BlendPixelOpaque<D, S>(
                                        cursor.dstRow + static_cast<ptrdiff_t>(destination) * 4, pixel);
                                }
                                return;
                            }
                        }
                        for (int32_t destination = first; destination < last; ++destination) {
                            uint8_t* pixel = cursor.dstRow + static_cast<ptrdiff_t>(destination) *
                                                                 Graphics2D::GetBytesPerPixel(D);
                            uint8_t* plane = cursor.dstAlphaStep ? cursor.dstAlphaRow + destination : nullptr;
                            memo.Write(source, pixel, plane,
                                       [&] { BlendPassPixel<D, S>(cursor, source, destination, 255); });
                        }
                    });
    }
}

struct Streak1Pass {
    template <int32_t D, int32_t S>
    struct Member {
        static bool Run(const PassArgs& args) { return RunPassMember<Streak1Body<D, S>>(args); }
    };
};

} // namespace

bool Streak1Surface(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x, int32_t y) {
    return PassSurface<Streak1Pass>(source, destination, progress, x, y);
}

bool Streak1SurfaceRect(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x, int32_t y,
                        RECT srcRect) {
    return PassSurfaceRect<Streak1Pass>(source, destination, progress, x, y, srcRect);
}

bool Streak1SurfaceClipped(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                           int32_t y, RECT srcRect, RECT clipRect) {
    return PassSurfaceClipped<Streak1Pass>(source, destination, progress, x, y, srcRect, clipRect);
}

bool DispatchStreak1Rect(bool, uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                         uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn,
                         uint32_t colorKey, int32_t dstPitch, int32_t srcPitch, int32_t dstAlphaPitch,
                         int32_t srcAlphaPitch, int32_t progress, int32_t dstWidth, int32_t dstHeight,
                         int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y, RECT srcRect,
                         RECT clipRect) {
    return DispatchPass<Streak1Pass>(dstBits, srcBits, dstFormat, srcFormat, dstAlphaBits, srcAlphaBits,
                                     colorKeyOn, colorKey, dstPitch, srcPitch, dstAlphaPitch, srcAlphaPitch,
                                     progress, dstWidth, dstHeight, srcWidth, srcHeight, x, y, srcRect,
                                     clipRect);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
