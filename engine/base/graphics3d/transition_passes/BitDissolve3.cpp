// The random block dissolve pass: the clipped area in 4 x 4 blocks (narrower and lower at its right and
// bottom edges), each written when the low ten bits of its generator output do not exceed the progress.
#include "engine/base/graphics3d/transition_passes/BlockKernels.h"
#include "engine/base/graphics3d/transition_passes/PassFrame.h"
#include "engine/base/graphics3d/transition_passes/PassRandom.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

struct BitDissolve3Pass;

template <int32_t D, int32_t S>
void BitDissolve3Body(const PassArgs&, PassStart& start) {
    Math::CRandom& random = GetPassRandom<BitDissolve3Pass, D, S>();
    const int32_t width = start.srcRect.right - start.srcRect.left;
    const int32_t height = start.srcRect.bottom - start.srcRect.top;
    const int32_t fullWidth = width - width % 4;
    const int32_t widthRest = width % 4;
    const int32_t fullHeight = height - height % 4;
    const int32_t heightRest = height % 4;
    PixelCursor& cursor = start.cursor;
    Graphics2D::SetCursorDstPos<D>(cursor, start.point.x, start.point.y);
    Graphics2D::SetCursorSrcPos<S>(cursor, start.srcRect.left, start.srcRect.top);
    // One output a block, taken whether or not the block is then written.
    const auto chosen = [&] { return start.progress - static_cast<int32_t>(random.GenRand() & 0x3FF) >= 0; };
    const auto blockRow = [&](int32_t blockHeight) {
        for (int32_t x = 0; x < fullWidth; x += 4) {
            if (chosen()) {
                BitDissolve3Block<D, S>(cursor, x, x, 255, 4, blockHeight);
            }
        }
        if (widthRest != 0 && chosen()) {
            BitDissolve3Block<D, S>(cursor, fullWidth, fullWidth, 255, widthRest, blockHeight);
        }
    };
    for (int32_t row = 0; row < fullHeight; row += 4) {
        blockRow(4);
        for (int i = 0; i < 4; ++i) {
            cursor.NextRow();
        }
    }
    if (heightRest != 0) {
        blockRow(heightRest);
    }
}

struct BitDissolve3Pass {
    template <int32_t D, int32_t S>
    struct Member {
        static bool Run(const PassArgs& args) { return RunPassMember<BitDissolve3Body<D, S>>(args); }
    };
};

} // namespace

bool BitDissolve3Surface(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                         int32_t y) {
    return PassSurface<BitDissolve3Pass>(source, destination, progress, x, y);
}

bool BitDissolve3SurfaceRect(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                             int32_t y, RECT srcRect) {
    return PassSurfaceRect<BitDissolve3Pass>(source, destination, progress, x, y, srcRect);
}

bool BitDissolve3SurfaceClipped(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                                int32_t y, RECT srcRect, RECT clipRect) {
    return PassSurfaceClipped<BitDissolve3Pass>(source, destination, progress, x, y, srcRect, clipRect);
}

bool DispatchBitDissolve3Rect(bool, uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat,
                              int32_t srcFormat, uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits,
                              bool colorKeyOn, uint32_t colorKey, int32_t dstPitch, int32_t srcPitch,
                              int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t progress,
                              int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight,
                              int32_t x, int32_t y, RECT srcRect, RECT clipRect) {
    return DispatchPass<BitDissolve3Pass>(dstBits, srcBits, dstFormat, srcFormat, dstAlphaBits, srcAlphaBits,
                                          colorKeyOn, colorKey, dstPitch, srcPitch, dstAlphaPitch,
                                          srcAlphaPitch, progress, dstWidth, dstHeight, srcWidth, srcHeight,
                                          x, y, srcRect, clipRect);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
