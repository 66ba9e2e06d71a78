// The stretched copy: both rectangles clipped in proportion, then each destination pixel taken from the
// nearest source pixel and converted as the rectangle copy converts it.
#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "engine/base/graphics2d/blit/CopyPixel.h"

#include <cstddef>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

struct StretchArgs {
    uint8_t* dstBits;
    const uint8_t* srcBits;
    uint8_t* dstAlphaBits;
    const uint8_t* srcAlphaBits;
    int32_t dstPitch;
    int32_t srcPitch;
    int32_t dstAlphaPitch;
    int32_t srcAlphaPitch;
    RECT dstRect;
    RECT srcRect;
};

// The source offset whose pixel centre lies nearest the centre of destination offset i.
int32_t NearestSource(int32_t i, int32_t srcExtent, int32_t dstExtent) {
    return static_cast<int32_t>((2 * static_cast<int64_t>(i) + 1) * srcExtent /
                                (2 * static_cast<int64_t>(dstExtent)));
}

template <int32_t D, int32_t S, BlitAlphaMode M>
void StretchRows(const StretchArgs& a) {
    constexpr int dstBytes = GetBytesPerPixel(D);
    constexpr int srcBytes = GetBytesPerPixel(S);
    const int32_t dstWidth = a.dstRect.right - a.dstRect.left;
    const int32_t dstHeight = a.dstRect.bottom - a.dstRect.top;
    const int32_t srcWidth = a.srcRect.right - a.srcRect.left;
    const int32_t srcHeight = a.srcRect.bottom - a.srcRect.top;
    std::vector<int32_t> columns(static_cast<size_t>(dstWidth));
    for (int32_t i = 0; i < dstWidth; ++i) {
        columns[i] = a.srcRect.left + NearestSource(i, srcWidth, dstWidth);
    }
    for (int32_t j = 0; j < dstHeight; ++j) {
        const int32_t y = a.dstRect.top + j;
        const int32_t sy = a.srcRect.top + NearestSource(j, srcHeight, dstHeight);
        uint8_t* dst = a.dstBits + static_cast<ptrdiff_t>(y) * a.dstPitch;
        const uint8_t* src = a.srcBits + static_cast<ptrdiff_t>(sy) * a.srcPitch;
        for (int32_t i = 0; i < dstWidth; ++i) {
            const int32_t x = a.dstRect.left + i;
            const int32_t sx = columns[i];
            uint8_t* dstPlane = nullptr;
            const uint8_t* srcPlane = nullptr;
            if constexpr (M == BLIT_DST_PLANE || M == BLIT_BOTH_PLANES) {
                dstPlane = a.dstAlphaBits + static_cast<ptrdiff_t>(y) * a.dstAlphaPitch + x;
            }
            if constexpr (M == BLIT_SRC_PLANE || M == BLIT_BOTH_PLANES) {
                srcPlane = a.srcAlphaBits + static_cast<ptrdiff_t>(sy) * a.srcAlphaPitch + sx;
            }
            CopyPixel<D, S, M>(dst + static_cast<ptrdiff_t>(x) * dstBytes,
                               src + static_cast<ptrdiff_t>(sx) * srcBytes, dstPlane, srcPlane);
        }
    }
}

template <int32_t D, int32_t S>
struct StretchMember {
    static void Run(const StretchArgs& args, BlitAlphaMode mode) {
        switch (mode) {
        case BLIT_PLAIN:
        case BLIT_COLORKEY:
            StretchRows<D, S, BLIT_PLAIN>(args);
            break;
        case BLIT_SRC_PLANE:
            StretchRows<D, S, BLIT_SRC_PLANE>(args);
            break;
        case BLIT_DST_PLANE:
            StretchRows<D, S, BLIT_DST_PLANE>(args);
            break;
        case BLIT_BOTH_PLANES:
            StretchRows<D, S, BLIT_BOTH_PLANES>(args);
            break;
        }
    }
};

constexpr auto kStretchMembers = MakePairTable<StretchMember>();

} // namespace

bool StretchBlitRect(int32_t dstFormat, int32_t srcFormat, uint8_t* dstBits, const uint8_t* srcBits,
                     uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, int32_t dstPitch, int32_t srcPitch,
                     int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t dstWidth, int32_t dstHeight,
                     int32_t srcWidth, int32_t srcHeight, RECT dstRect, RECT srcRect, RECT clipRect) {
    const int pair = GetPixelFormatPairIndex(dstFormat, srcFormat);
    if (pair < 0 || dstBits == nullptr || srcBits == nullptr) {
        return false;
    }
    if (!ClipStretchBlitRect(dstRect, srcRect, clipRect, dstWidth, dstHeight, srcWidth, srcHeight)) {
        return true;
    }
    const StretchArgs args = {dstBits,  srcBits,       dstAlphaBits,  srcAlphaBits, dstPitch,
                              srcPitch, dstAlphaPitch, srcAlphaPitch, dstRect,      srcRect};
    // A copy takes no colour key, so the key flag plays no part in the mode.
    kStretchMembers[pair](args, GetBlitAlphaMode(dstAlphaBits, srcAlphaBits, false));
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
