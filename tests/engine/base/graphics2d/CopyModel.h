// What a copy makes of one source pixel: the colour by the conversion rules, the alpha by the planes present.
#pragma once

#include "tests/engine/base/graphics2d/GuardedPicture.h"

namespace CorvelTest {

inline uint8_t AlphaTimes(uint32_t a, uint32_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

// Equal formats keep every bit but the alpha field; the colour key never matters to a copy.
inline void ModelCopyPixel(GuardedPicture& expected, GuardedPicture& source, int dx, int dy, int sx, int sy) {
    const FormatSpec& d = expected.Format();
    const FormatSpec& s = source.Format();
    const uint32_t raw = source.Raw(sx, sy);
    const PixelColor c = RefUnpack(s, raw);
    const uint8_t folded = source.HasPlane() ? AlphaTimes(c.a, source.PlaneAt(sx, sy)) : c.a;
    uint8_t alpha = folded;
    if (expected.HasPlane()) {
        expected.PlaneAt(dx, dy) = folded;
        alpha = 255;
    }
    expected.SetRaw(dx, dy,
                    d.code == s.code ? RefSetAlpha(d, raw, alpha) : RefPack(d, {c.b, c.g, c.r, alpha}));
}

} // namespace CorvelTest
