// The choice of the blend's vector rows for one call.
#include "engine/base/graphics2d/blit/BlendRows.h"

#include "engine/base/auxiliary/CPUID.h"
#include "engine/base/graphics2d/blit/BlitFeatures.h"

#include <algorithm>
#include <cstddef>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

// The bytes a side's rows cover, from the lowest row to the end of the highest (pitches may be negative).
struct ByteSpan {
    uintptr_t first = 0;
    uintptr_t end = 0;
};

ByteSpan SpanOf(const uint8_t* row, int32_t pitch, int32_t rowBytes, int32_t height) {
    if (row == nullptr) {
        return {};
    }
    const auto top = reinterpret_cast<uintptr_t>(row);
    const auto bottom = reinterpret_cast<uintptr_t>(row + static_cast<ptrdiff_t>(height - 1) * pitch);
    return {std::min(top, bottom), std::max(top, bottom) + static_cast<uintptr_t>(rowBytes)};
}

bool Overlap(const ByteSpan& a, const ByteSpan& b) {
    return a.first < b.end && b.first < a.end;
}

} // namespace

BlendRowFn ChooseBlendRow(int32_t dstFormat, int32_t srcFormat, uint32_t featureBits,
                          const PixelCursor& cursor, int32_t width, int32_t height) {
    const int dst = GetBlendRowFormatIndex(dstFormat);
    const int src = GetBlendRowFormatIndex(srcFormat);
    if (dst < 0 || src < 0) {
        return nullptr;
    }
    const BlendRowTable* table = nullptr;
    if ((featureBits & kBlitFeatureAvx2) != 0) {
        table = GetAvx2BlendRows();
    }
    if (table == nullptr && (featureBits & Auxiliary::CCPUID::kSSE2) != 0) {
        table = GetSse2BlendRows();
    }
    if (table == nullptr) {
        return nullptr;
    }
    // Only the planes the mode reads are in play; the cursor keeps the others' rows as they came.
    const bool dstPlane = cursor.mode == BLIT_DST_PLANE || cursor.mode == BLIT_BOTH_PLANES;
    const bool srcPlane = cursor.mode == BLIT_SRC_PLANE || cursor.mode == BLIT_BOTH_PLANES;
    const ByteSpan dstPixels =
        SpanOf(cursor.dstRow, cursor.dstPitch, width * GetBytesPerPixel(dstFormat), height);
    const ByteSpan srcPixels =
        SpanOf(cursor.srcRow, cursor.srcPitch, width * GetBytesPerPixel(srcFormat), height);
    const ByteSpan dstAlpha =
        dstPlane ? SpanOf(cursor.dstAlphaRow, cursor.dstAlphaPitch, width, height) : ByteSpan{};
    const ByteSpan srcAlpha =
        srcPlane ? SpanOf(cursor.srcAlphaRow, cursor.srcAlphaPitch, width, height) : ByteSpan{};
    if (Overlap(dstPixels, srcPixels) || Overlap(dstPixels, srcAlpha) || Overlap(dstPixels, dstAlpha) ||
        Overlap(dstAlpha, srcPixels) || Overlap(dstAlpha, srcAlpha)) {
        return nullptr;
    }
    return table->rows[dst][src];
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
