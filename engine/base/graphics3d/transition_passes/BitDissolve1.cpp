// The ordered dissolve pass: cells in pairs, opposite each other in the pattern, every 128 steps.
#include "engine/base/graphics3d/transition_passes/BitDissolve.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

constexpr BitThresholdTable kBitThresholdTable1 = {
    256, 640, 128, 768, 896, 512, 1024, 384, 128, 768, 256, 640, 1024, 384, 896, 512,
};

struct BitDissolve1Pass {
    template <int32_t D, int32_t S>
    struct Member {
        static bool Run(const PassArgs& args) {
            return RunPassMember<BitDissolveBody<D, S, kBitThresholdTable1>>(args);
        }
    };
};

} // namespace

bool BitDissolve1Surface(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                         int32_t y) {
    return PassSurface<BitDissolve1Pass>(source, destination, progress, x, y);
}

bool BitDissolve1SurfaceRect(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                             int32_t y, RECT srcRect) {
    return PassSurfaceRect<BitDissolve1Pass>(source, destination, progress, x, y, srcRect);
}

bool BitDissolve1SurfaceClipped(ISurface* source, ISurface* destination, bool, int32_t progress, int32_t x,
                                int32_t y, RECT srcRect, RECT clipRect) {
    return PassSurfaceClipped<BitDissolve1Pass>(source, destination, progress, x, y, srcRect, clipRect);
}

bool DispatchBitDissolve1Rect(bool, uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat,
                              int32_t srcFormat, uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits,
                              bool colorKeyOn, uint32_t colorKey, int32_t dstPitch, int32_t srcPitch,
                              int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t progress,
                              int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight,
                              int32_t x, int32_t y, RECT srcRect, RECT clipRect) {
    return DispatchPass<BitDissolve1Pass>(dstBits, srcBits, dstFormat, srcFormat, dstAlphaBits, srcAlphaBits,
                                          colorKeyOn, colorKey, dstPitch, srcPitch, dstAlphaPitch,
                                          srcAlphaPitch, progress, dstWidth, dstHeight, srcWidth, srcHeight,
                                          x, y, srcRect, clipRect);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
