// The rectangle copy: one walk per ordered pair of formats, the alpha mode taken per call.
#include "engine/base/graphics2d/AlphaProductTable.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/blit/BlitArea.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <cstddef>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

template <int32_t D, int32_t S>
struct CopyOp {
    static void Run(const BlitArea& area, BlitAlphaMode mode) {
        constexpr int dstBytes = GetBytesPerPixel(D);
        constexpr int srcBytes = GetBytesPerPixel(S);
        for (int32_t row = 0; row < area.height; ++row) {
            uint8_t* dst = area.dst + static_cast<ptrdiff_t>(row) * area.dstPitch;
            const uint8_t* src = area.src + static_cast<ptrdiff_t>(row) * area.srcPitch;
            uint8_t* dstPlane = area.dstPlane + static_cast<ptrdiff_t>(row) * area.dstAlphaPitch;
            const uint8_t* srcPlane = area.srcPlane + static_cast<ptrdiff_t>(row) * area.srcAlphaPitch;
            for (int32_t i = 0; i < area.width; ++i) {
                PixelColor c = UnpackPixel<S>(src + i * srcBytes);
                switch (mode) {
                case BLIT_SRC_PLANE:
                    c.a = AlphaProduct(c.a, srcPlane[i]);
                    break;
                case BLIT_DST_PLANE:
                    dstPlane[i] = c.a;
                    c.a = 255;
                    break;
                case BLIT_BOTH_PLANES:
                    dstPlane[i] = AlphaProduct(c.a, srcPlane[i]);
                    c.a = 255;
                    break;
                default:
                    break;
                }
                if constexpr (D == S) {
                    // Bit for bit, unused bits included; only the alpha bits follow the mode.
                    std::memcpy(dst + i * dstBytes, src + i * srcBytes, dstBytes);
                    SetPixelAlphaBits<D>(dst + i * dstBytes, c.a);
                } else {
                    PackPixel<D>(dst + i * dstBytes, c);
                }
            }
        }
    }
};

constexpr auto kCopyOps = MakePairTable<CopyOp>();

} // namespace

bool DispatchCopyRect(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                      uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn, int32_t dstPitch,
                      int32_t srcPitch, int32_t dstAlphaPitch, int32_t srcAlphaPitch, SIZE dstSize,
                      SIZE srcSize, RECT srcRect, POINT dstPoint, RECT clipRect) {
    const int pair = GetPixelFormatPairIndex(dstFormat, srcFormat);
    if (pair < 0 || dstBits == nullptr || srcBits == nullptr) {
        return false;
    }
    BlitArea area;
    if (!MakeBlitArea(dstBits, srcBits, dstFormat, srcFormat, dstAlphaBits, srcAlphaBits, dstPitch, srcPitch,
                      dstAlphaPitch, srcAlphaPitch, dstSize, srcSize, srcRect, dstPoint, clipRect, &area)) {
        return true;
    }
    kCopyOps[pair](area, GetBlitAlphaMode(dstAlphaBits, srcAlphaBits, colorKeyOn));
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
