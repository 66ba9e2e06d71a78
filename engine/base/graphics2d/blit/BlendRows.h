// Vector rows of the alpha blend between the six common formats (R8G8B8, A8R8G8B8, X8R8G8B8, R5G6B5,
// X1R5G5B5, A1R5G5B5) in all five modes: whole blocks at the start of a row, every pixel and plane byte given
// exactly what the per-pixel routines give it; the per-pixel routines finish the row.
#pragma once

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/PixelCursor.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// One row of the clipped rectangle: its first pixel and plane byte on each side, as the cursor holds them.
struct BlendRow {
    uint8_t* dst;
    const uint8_t* src;
    // Read only in the modes that have the plane.
    uint8_t* dstPlane;
    const uint8_t* srcPlane;
    int32_t width;
    // 0..255.
    uint32_t opacity;
    uint32_t colorKey;
    BlitAlphaMode mode;
};

// Blends the first pixels of the row and answers how many (0 to width); the others are not touched.
using BlendRowFn = int32_t (*)(const BlendRow& row);

inline constexpr int kBlendRowFormatCount = 6;

// Position among the six formats (their codes run from R8G8B8 to A1R5G5B5), or -1.
constexpr int GetBlendRowFormatIndex(int32_t format) {
    return format >= FORMAT_R8G8B8 && format <= FORMAT_A1R5G5B5 ? format - FORMAT_R8G8B8 : -1;
}

struct BlendRowTable {
    // [destination][source], by GetBlendRowFormatIndex.
    BlendRowFn rows[kBlendRowFormatCount][kBlendRowFormatCount];
};

// Null where the build has no such code.
const BlendRowTable* GetSse2BlendRows();
const BlendRowTable* GetAvx2BlendRows();

// The rows of the pair in the set the feature word allows (AVX2, else SSE2); null for a pair outside the six
// formats, a processor without SSE2, or sides whose bytes overlap (pixels or planes), where only the
// pixel-by-pixel order gives the reference result.
BlendRowFn ChooseBlendRow(int32_t dstFormat, int32_t srcFormat, uint32_t featureBits,
                          const PixelCursor& cursor, int32_t width, int32_t height);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
