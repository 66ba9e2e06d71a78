// The spiral dissolve pass: one cell every 64 steps, clockwise inward from the top-left cell, which is on
// from 0.
#include "engine/base/graphics3d/transition_passes/BitDissolve.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

constexpr BitThresholdTable kBitThresholdTable2 = {
    64, 128, 192, 256, 768, 832, 896, 320, 704, 1024, 960, 384, 640, 576, 512, 448,
};

struct BitDissolve2Pass {
    template <int32_t D, int32_t S>
    struct Member {
        static bool Run(const PassArgs& args) {
            return RunPassMember<BitDissolveBody<D, S, kBitThresholdTable2>>(args);
        }
    };
};

} // namespace

bool BitDissolve2Surface(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                         int32_t y) {
    return PassSurface<BitDissolve2Pass>(source, destination, progress, x, y);
}

bool BitDissolve2SurfaceRect(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                             int32_t y, RECT srcRect) {
    return PassSurfaceRect<BitDissolve2Pass>(source, destination, progress, x, y, srcRect);
}

bool BitDissolve2SurfaceClipped(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                                int32_t y, RECT srcRect, RECT clipRect) {
    return PassSurfaceClipped<BitDissolve2Pass>(source, destination, progress, x, y, srcRect, clipRect);
}

bool DispatchBitDissolve2Rect(bool, uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat,
                              int32_t srcFormat, uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits,
                              bool colorKeyOn, uint32_t colorKey, int32_t dstPitch, int32_t srcPitch,
                              int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t progress,
                              int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight,
                              int32_t x, int32_t y, RECT srcRect, RECT clipRect) {
    return DispatchPass<BitDissolve2Pass>(dstBits, srcBits, dstFormat, srcFormat, dstAlphaBits, srcAlphaBits,
                                          colorKeyOn, colorKey, dstPitch, srcPitch, dstAlphaPitch,
                                          srcAlphaPitch, progress, dstWidth, dstHeight, srcWidth, srcHeight,
                                          x, y, srcRect, clipRect);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
