// The run rule of the streak passes for one line (a row or a column): runs of random length from a random
// start, each filled with the source pixel under its middle.
#pragma once

#include "engine/base/math/Random.h"

#include <algorithm>
#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// spread = 1024 - progress. Positions count along the line from its first pixel (firstDst in the destination,
// firstSrc in the source) at offset 0. The first run starts at a draw below spread minus half of it, every
// run is a draw below spread long but at least 2, and runs follow one another until the offset reaches length
// + spread. write(source position, first, last) is called with the run's destination positions first .. last
// - 1 that lie in [dstLow, dstHigh), when there are any and the run's source lies in [0, srcExtent). The
// sources of successive runs grow.
template <typename Write>
void CutIntoRuns(Math::CRandom& random, int32_t spread, int32_t length, int32_t firstDst, int32_t firstSrc,
                 int32_t srcExtent, int32_t dstLow, int32_t dstHigh, Write write) {
    const auto draw = [&] { return static_cast<int32_t>(random.GetRand(static_cast<uint32_t>(spread))); };
    int32_t offset = draw() - spread / 2;
    while (offset < length + spread) {
        int32_t run = draw();
        if (run / 2 <= 0) {
            run = 2;
        }
        const int32_t source = firstSrc + offset + run / 2;
        if (source >= 0 && source < srcExtent) {
            const int32_t first = std::max(firstDst + offset, dstLow);
            const int32_t last = std::min(firstDst + offset + run, dstHigh);
            if (first < last) {
                write(source, first, last);
            }
        }
        offset += run;
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
