// The vertical streak pass: every column of the placed rectangle cut into runs, spilling past its top and
// bottom.
#include "engine/base/graphics2d/blit/BlendPixel.h"
#include "engine/base/graphics3d/transition_passes/PassFrame.h"
#include "engine/base/graphics3d/transition_passes/PassRandom.h"
#include "engine/base/graphics3d/transition_passes/PointKernels.h"
#include "engine/base/graphics3d/transition_passes/RunMemo.h"
#include "engine/base/graphics3d/transition_passes/StreakRuns.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

struct Streak2Pass;

template <int32_t D, int32_t S>
void Streak2Body(const PassArgs& args, PassStart& start) {
    Math::CRandom& random = GetPassRandom<Streak2Pass, D, S>();
    PixelCursor& cursor = start.cursor;
    const int32_t spread = 1024 - start.progress;
    const int32_t height = start.srcRect.bottom - start.srcRect.top;
    const int32_t dstLow = std::max(0, args.clipRect.top);
    const int32_t dstHigh = std::min(args.dstHeight, args.clipRect.bottom);
    CRunMemo<D> memo;
    for (int32_t column = start.srcRect.left; column < start.srcRect.right; ++column) {
        memo.Forget();
        // The cursor stands at row 0 of the column, so run positions are whole-column rows.
        Graphics2D::SetCursorDstPos<D>(cursor, start.point.x + column - start.srcRect.left, 0);
        Graphics2D::SetCursorSrcPos<S>(cursor, column, 0);
        CutIntoRuns(random, spread, height, start.point.y, start.srcRect.top, args.srcHeight, dstLow, dstHigh,
                    [&](int32_t source, int32_t destination) {
                        uint8_t* pixel =
                            cursor.dstRow + static_cast<ptrdiff_t>(destination) * cursor.dstPitch;
                        uint8_t* plane = cursor.dstAlphaStep
                                             ? cursor.dstAlphaRow +
                                                   static_cast<ptrdiff_t>(destination) * cursor.dstAlphaPitch
                                             : nullptr;
                        memo.Write(source, pixel, plane,
                                   [&] { StreakPointAt<D, S>(cursor, 255, 0, destination, 0, source); });
                    });
    }
}

struct Streak2Pass {
    template <int32_t D, int32_t S>
    struct Member {
        static bool Run(const PassArgs& args) { return RunPassMember<Streak2Body<D, S>>(args); }
    };
};

} // namespace

bool Streak2Surface(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x, int32_t y) {
    return PassSurface<Streak2Pass>(source, destination, progress, x, y);
}

bool Streak2SurfaceRect(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x, int32_t y,
                        RECT srcRect) {
    return PassSurfaceRect<Streak2Pass>(source, destination, progress, x, y, srcRect);
}

bool Streak2SurfaceClipped(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                           int32_t y, RECT srcRect, RECT clipRect) {
    return PassSurfaceClipped<Streak2Pass>(source, destination, progress, x, y, srcRect, clipRect);
}

bool DispatchStreak2Rect(bool, uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                         uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn,
                         uint32_t colorKey, int32_t dstPitch, int32_t srcPitch, int32_t dstAlphaPitch,
                         int32_t srcAlphaPitch, int32_t progress, int32_t dstWidth, int32_t dstHeight,
                         int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y, RECT srcRect,
                         RECT clipRect) {
    return DispatchPass<Streak2Pass>(dstBits, srcBits, dstFormat, srcFormat, dstAlphaBits, srcAlphaBits,
                                     colorKeyOn, colorKey, dstPitch, srcPitch, dstAlphaPitch, srcAlphaPitch,
                                     progress, dstWidth, dstHeight, srcWidth, srcHeight, x, y, srcRect,
                                     clipRect);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
