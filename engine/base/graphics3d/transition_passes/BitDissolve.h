// The cell loop of the ordered and spiral dissolves: a 4 x 4 pattern anchored at the destination point as
// given, whose cells switch on at their thresholds minus 64.
#pragma once

#include "engine/base/graphics2d/blit/BlendPixel.h"
#include "engine/base/graphics3d/transition_passes/OpaquePixel.h"
#include "engine/base/graphics3d/transition_passes/PassFrame.h"

#include <array>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// Thresholds by cell, row-major: cell = pattern row x 4 + pattern column.
using BitThresholdTable = std::array<int32_t, 16>;

template <int32_t D, int32_t S, const BitThresholdTable& Thresholds>
void BitDissolveBody(const PassArgs& args, PassStart& start) {
    // Two bits a cell, both set when it is on; the test reads the upper one.
    uint32_t onSet = 0;
    for (int cell = 0; cell < 16; ++cell) {
        if (start.progress >= Thresholds[cell] - 64) {
            onSet |= 3u << (2 * cell);
        }
    }
    PixelCursor& cursor = start.cursor;
    Graphics2D::SetCursorDstPos<D>(cursor, start.point.x, start.point.y);
    Graphics2D::SetCursorSrcPos<S>(cursor, start.srcRect.left, start.srcRect.top);
    const int32_t width = start.srcRect.right - start.srcRect.left;
    const int32_t height = start.srcRect.bottom - start.srcRect.top;
    const int32_t firstColumn = (start.point.x - args.x) & 3;
    int32_t patternRow = (start.point.y - args.y) & 3;
    const auto isOn = [&](int32_t cell) { return ((onSet >> (2 * cell + 1)) & 1) != 0; };
    for (int32_t row = 0; row < height; ++row, cursor.NextRow(), patternRow = (patternRow + 1) & 3) {
        if (cursor.mode == Graphics2D::BLIT_PLAIN) {
            // A column of the pattern at a time: every fourth pixel of the row.
            for (int32_t phase = 0; phase < 4 && phase < width; ++phase) {
                if (!isOn(patternRow * 4 + ((firstColumn + phase) & 3))) {
                    continue;
                }
                for (int32_t j = phase; j < width; j += 4) {
                    BlendPixelOpaque<D, S>(
                        cursor.dstRow + static_cast<ptrdiff_t>(j) * Graphics2D::GetBytesPerPixel(D),
                        cursor.srcRow + static_cast<ptrdiff_t>(j) * Graphics2D::GetBytesPerPixel(S));
                }
            }
            continue;
        }
        int32_t patternColumn = firstColumn;
        for (int32_t j = 0; j < width; ++j, patternColumn = (patternColumn + 1) & 3) {
            if (isOn(patternRow * 4 + patternColumn)) {
                Graphics2D::BlendPixel<D, S>(cursor, j, j, 255);
            }
        }
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
