// The vertical streak pass: every column of the placed rectangle cut into runs, spilling past its top and
// bottom.
#include "engine/base/graphics2d/blit/BlendPixel.h"
#include "engine/base/graphics3d/transition_passes/OpaquePixel.h"
#include "engine/base/graphics3d/transition_passes/PassFrame.h"
#include "engine/base/graphics3d/transition_passes/PassRandom.h"
#include "engine/base/graphics3d/transition_passes/PointKernels.h"
#include "engine/base/graphics3d/transition_passes/RunMemo.h"
#include "engine/base/graphics3d/transition_passes/StreakRuns.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"

#include <algorithm>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

struct Streak2Pass;

// Columns are cut in their order but written a band at a time, row by row: a column alone walks the
// destination at its pitch, which keeps no cache line long enough for the next column to find it.
constexpr int32_t kStreak2Band = 16;
constexpr int32_t kStreak2Ahead = 8;

// Destination rows first .. last - 1 of one column take source row `source`.
struct Streak2Run {
    int32_t first;
    int32_t last;
    int32_t source;
};

template <int32_t D, int32_t S>
void Streak2Body(const PassArgs& args, PassStart& start) {
    Math::CRandom& random = GetPassRandom<Streak2Pass, D, S>();
    const int32_t spread = 1024 - start.progress;
    const int32_t height = start.srcRect.bottom - start.srcRect.top;
    const int32_t dstLow = std::max(0, args.clipRect.top);
    const int32_t dstHigh = std::min(args.dstHeight, args.clipRect.bottom);
    std::vector<Streak2Run> runs;
    // Each column's cursor stands at its row 0, so run positions are whole-column rows.
    PixelCursor cursors[kStreak2Band];
    CRunMemo<D> memos[kStreak2Band];
    size_t ends[kStreak2Band];
    size_t next[kStreak2Band];
    for (int32_t band = start.srcRect.left; band < start.srcRect.right; band += kStreak2Band) {
        const int32_t columns = std::min(kStreak2Band, start.srcRect.right - band);
        runs.clear();
        for (int32_t k = 0; k < columns; ++k) {
            PixelCursor& cursor = cursors[k];
            cursor = start.cursor;
            Graphics2D::SetCursorDstPos<D>(cursor, start.point.x + band + k - start.srcRect.left, 0);
            Graphics2D::SetCursorSrcPos<S>(cursor, band + k, 0);
            next[k] = runs.size();
            // The source pixel of a run is fetched meanwhile.
            CutIntoRuns(random, spread, height, start.point.y, start.srcRect.top, args.srcHeight, dstLow,
                        dstHigh, [&](int32_t source, int32_t first, int32_t last) {
                            runs.push_back({first, last, source});
                            __builtin_prefetch(cursor.srcRow +
                                               static_cast<ptrdiff_t>(source) * cursor.srcPitch);
                        });
            ends[k] = runs.size();
            memos[k].Forget();
        }
        if constexpr (kOpaqueShortcut<D, S>) {
            if (start.cursor.mode == Graphics2D::BLIT_PLAIN) {
                // Written a column at a time: the band's rows stay cached from one column to the next.
                for (int32_t k = 0; k < columns; ++k) {
                    for (size_t i = next[k]; i < ends[k]; ++i) {
                        const Streak2Run& run = runs[i];
                        const uint8_t* pixel =
                            cursors[k].srcRow + static_cast<ptrdiff_t>(run.source) * cursors[k].srcPitch;
                        uint8_t* target =
                            cursors[k].dstRow + static_cast<ptrdiff_t>(run.first) * cursors[k].dstPitch;
                        for (int32_t destination = run.first; destination < run.last;
                             ++destination, target += cursors[k].dstPitch) {
                            BlendPixelOpaque<D, S>(target, pixel);
                        }
                    }
                }
                continue;
            }
        }
        const uint8_t* bandTop = cursors[0].dstRow;
        const ptrdiff_t bandBytes = static_cast<ptrdiff_t>(columns) * Graphics2D::GetBytesPerPixel(D);
        for (int32_t destination = dstLow; destination < dstHigh; ++destination) {
            // Walking down, the band's rows are too far apart for the processor to fetch them ahead itself.
            if (destination + kStreak2Ahead < dstHigh) {
                const uint8_t* ahead =
                    bandTop + static_cast<ptrdiff_t>(destination + kStreak2Ahead) * start.cursor.dstPitch;
                __builtin_prefetch(ahead, 1);
                __builtin_prefetch(ahead + bandBytes - 1, 1);
            }
            for (int32_t k = 0; k < columns; ++k) {
                while (next[k] < ends[k] && runs[next[k]].last <= destination) {
                    ++next[k];
                }
                if (next[k] == ends[k] || runs[next[k]].first > destination) {
                    continue;
                }
                PixelCursor& cursor = cursors[k];
                const int32_t source = runs[next[k]].source;
                uint8_t* pixel = cursor.dstRow + static_cast<ptrdiff_t>(destination) * cursor.dstPitch;
                uint8_t* plane =
                    cursor.dstAlphaStep
                        ? cursor.dstAlphaRow + static_cast<ptrdiff_t>(destination) * cursor.dstAlphaPitch
                        : nullptr;
                memos[k].Write(source, pixel, plane,
                               [&] { StreakPointAt<D, S>(cursor, 255, 0, destination, 0, source); });
            }
        }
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
