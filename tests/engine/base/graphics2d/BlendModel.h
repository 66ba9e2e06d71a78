// What the alpha blend makes of pixels, written from the blending rules alone: the per-pixel rule of every
// pair and mode, and the row rule of the four same-format kernels.
#pragma once

#include "tests/engine/base/graphics2d/PixelReference.h"

#include <cstdint>
#include <cstring>

namespace CorvelTest {

// Scales one value of 0 to 255 by another, with 255 standing for one. The remainder is dropped, so
// T(128, 100) is 12800 / 255 = 50 and T(127, 100) is 49: two weights that add up to 255 can still
// give a sum one below the value they share.
inline uint8_t T(int32_t a, int32_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

inline int32_t FloorDiv256(int32_t value) {
    // C++ division rounds toward zero, so a negative value has 255 added to its magnitude first,
    // which makes it round down: -1 gives -1 and -257 gives -2.
    return value >= 0 ? value / 256 : -((-value + 255) / 256);
}

// Whether the kernels take a blend on a processor with a vector unit: the four same-format pairs without
// format alpha, plain (mode 0) or with a source plane (mode 2).
inline bool TakesBlendKernel(int32_t dstCode, int32_t srcCode, int mode) {
    // The codes must stay the formats BlendKernelModel handles, since ModelBlend hands it whole
    // rows on this answer.
    return dstCode == srcCode && (mode == 0 || mode == 2) &&
           (dstCode == 20 || dstCode == 22 || dstCode == 23 || dstCode == 24);
}

inline bool HasFormatAlpha(const FormatSpec& f) {
    return f.alpha != 0;
}

// s over d, neither premultiplied.
inline PixelColor Over(PixelColor s, PixelColor d) {
    if (s.a == 0) {
        return d;
    }
    if (d.a == 0 || s.a == 255) {
        return s;
    }
    // The destination shows only through what the source leaves. With s.a = 200 and d.a = 100, k
    // is 21, alpha 221, and the weights are 230 and 24; a shared colour byte of 64 becomes 57 + 6
    // = 63. Since s.a is at least 1 here, alpha cannot be 0 in the divisions, and since k is at
    // most 255 - s.a it cannot pass 255.
    const int32_t k = T(d.a, 255 - s.a);
    const int32_t alpha = s.a + k;
    const int32_t ws = 255 * s.a / alpha;
    const int32_t wd = 255 * k / alpha;
    return {static_cast<uint8_t>(T(ws, s.b) + T(wd, d.b)), static_cast<uint8_t>(T(ws, s.g) + T(wd, d.g)),
            static_cast<uint8_t>(T(ws, s.r) + T(wd, d.r)), static_cast<uint8_t>(alpha)};
}

inline uint32_t Argb(PixelColor c) {
    // Alpha is widened before the shift because 128 or more would reach the sign bit of an int.
    return c.b | (c.g << 8) | (c.r << 16) | (static_cast<uint32_t>(c.a) << 24);
}

// One source format blended onto one destination format; pixels are raw little-endian values.
class BlendPixelModel {
public:
    BlendPixelModel(const FormatSpec& dst, const FormatSpec& src) : d(dst), s(src) {}

    // Blends by the source's own alpha times o. The early returns come first because they hand
    // back dst bit for bit, where the later paths repack it and may change bits or lose one to
    // rounding.
    uint32_t Opacity(uint32_t dst, uint32_t src, int32_t o) const {
        if (o == 0) {
            return dst;
        }
        const PixelColor sc = RefUnpack(s, src);
        const PixelColor dc = RefUnpack(d, dst);
        // Without this, 100 over 100 at opacity 128 would become 50 + 49 = 99.
        if (SameColour(sc, dc)) {
            return dst;
        }
        const int32_t a = T(sc.a, o);
        // Small products vanish: a source alpha of 1 at opacity 128 gives 0.
        if (a == 0) {
            return dst;
        }
        if (HasFormatAlpha(d)) {
            return RefPack(d, Over({sc.b, sc.g, sc.r, static_cast<uint8_t>(a)}, dc));
        }
        if (a == 255) {
            return Replaced(src, sc);
        }
        const PixelColor mixed = {static_cast<uint8_t>(T(a, sc.b) + T(255 - a, dc.b)),
                                  static_cast<uint8_t>(T(a, sc.g) + T(255 - a, dc.g)),
                                  static_cast<uint8_t>(T(a, sc.r) + T(255 - a, dc.r)), 255};
        const uint32_t packed = RefPack(d, mixed);
        // A blended pixel keeps the X bits of X8R8G8B8 and X4R4G4B4; X1R5G5B5's bit 15 is written 0.
        if (d.code == 22 || d.code == 30) {
            return (dst & d.unused) | (packed & ~d.unused);
        }
        return packed;
    }

    // The comparison covers all four bytes, so a source pixel matches only if its unpacked alpha
    // equals the key's top byte as well.
    uint32_t Keyed(uint32_t dst, uint32_t src, uint32_t key, int32_t o) const {
        return Argb(RefUnpack(s, src)) == key ? dst : Opacity(dst, src, o);
    }

    // Blends where the plane holds the destination's alpha, and updates that plane. Unlike Opacity
    // it has no shortcut for equal colours or for a scaled alpha of 0, so such pixels are still
    // repacked.
    uint32_t DstPlane(uint32_t dst, uint32_t src, uint8_t& plane, int32_t o) const {
        const PixelColor sc = RefUnpack(s, src);
        if (o == 0 || sc.a == 0) {
            return dst;
        }
        const auto a = static_cast<uint8_t>(T(sc.a, o));
        const PixelColor dc = RefUnpack(d, dst);
        if (!HasFormatAlpha(d)) {
            // A plane of 0 makes the old pixel invisible, so the source colour goes in unmixed and
            // its weight moves to the plane.
            if (plane == 0) {
                plane = a;
                return Replaced(src, sc);
            }
            const PixelColor result = Over({sc.b, sc.g, sc.r, a}, {dc.b, dc.g, dc.r, plane});
            plane = result.a;
            return RefPack(d, {result.b, result.g, result.r, 255});
        }
        PixelColor result = sc;
        if (plane == 0 || dc.a == 0) {
            plane = a;
        } else {
            // Format alpha and plane multiply into one destination alpha. For an alpha of 143, a
            // plane of 200 and a source alpha of 128, that is T(143, 200) = 112, k = 55 and a new
            // plane of 183; the pixel itself is then packed opaque, so the alpha is not counted
            // twice.
            result = Over({sc.b, sc.g, sc.r, a}, {dc.b, dc.g, dc.r, T(dc.a, plane)});
            plane = result.a;
        }
        return RefPack(d, {result.b, result.g, result.r, 255});
    }

    uint32_t BothPlanes(uint32_t dst, uint32_t src, uint8_t& plane, uint8_t srcPlane, int32_t o) const {
        if (o == 0) {
            return dst;
        }
        // Added and clamped, not multiplied: a plane of 200 at opacity 128 gives 73, where mode 2
        // in Pixel gives T(128, 200) = 100.
        const int32_t combined = srcPlane + o - 255;
        return DstPlane(dst, src, plane, combined > 0 ? combined : 0);
    }

    // The alpha mode as the planes and the key flag choose it (0 plain, 1 key, 2 source plane, 3 destination
    // plane, 4 both); o already clamped.
    uint32_t Pixel(int mode, uint32_t dst, uint32_t src, uint8_t& dstPlane, uint8_t srcPlane, uint32_t key,
                   int32_t o) const {
        switch (mode) {
        case 0:
            return Opacity(dst, src, o);
        case 1:
            return Keyed(dst, src, key, o);
        case 2:
            return Opacity(dst, src, T(o, srcPlane));
        case 3:
            return DstPlane(dst, src, dstPlane, o);
        default:
            return BothPlanes(dst, src, dstPlane, srcPlane, o);
        }
    }

private:
    bool SameColour(PixelColor sc, PixelColor dc) const {
        if (sc.b != dc.b || sc.g != dc.g || sc.r != dc.r) {
            return false;
        }
        if (!HasFormatAlpha(d)) {
            // A half-transparent source over its own colour is not skipped; it goes through the
            // mix and its rounding.
            return sc.a == 255;
        }
        if (d.code == 21 && s.code != 21) {
            return sc.a == 255 && dc.a == 255;
        }
        return sc.a == dc.a;
    }

    // The source replacing a pixel without alpha bits: a pixel of the same format is copied whole.
    uint32_t Replaced(uint32_t src, PixelColor sc) const {
        return d.code == s.code ? src : RefPack(d, {sc.b, sc.g, sc.r, 255});
    }

    // Both specs are held by reference and must outlive the model.
    const FormatSpec& d;
    const FormatSpec& s;
};

// The kernels' rows, for the same-format pairs R8G8B8, X8R8G8B8, R5G6B5 and X1R5G5B5.
class BlendKernelModel {
public:
    explicit BlendKernelModel(const FormatSpec& format) : f(format), pixel(format, format) {}

    void PlainRow(uint8_t* dst, const uint8_t* src, int width, int32_t o) const {
        if (f.bytes == 2) {
            const int whole = width - width % 4;
            // Groups of four pixels take the field rule and the rest take the per-pixel rule, so
            // the result depends on a pixel's column. Opacity 255 becomes 256 so that the division
            // by 256 yields the source exactly.
            for (int i = 0; i < whole; ++i) {
                Store(dst, i, Fields(Load(src, i), Load(dst, i), o == 255 ? 256 : o));
            }
            for (int i = whole; i < width; ++i) {
                Store(dst, i, pixel.Opacity(Load(dst, i), Load(src, i), o));
            }
            return;
        }
        // Here k weighs the destination: 256 returns it unchanged at opacity 0, and 0 returns the
        // source at 255. For s = 16, d = 10, o = 128 the byte is 16 + floor(-762 / 256) = 13,
        // where the per-pixel rule gives 12.
        const int32_t k = o == 0 ? 256 : 255 - o;
        // For three-byte pixels the block is cut to 8 bytes and may end inside a pixel: a width of
        // 3 leaves only the ninth byte to the loop below, which at opacity 255 takes 0 toward 255
        // only as far as 254.
        const int bytes = f.bytes == 3 ? width * 3 - width * 3 % 8 : (width - width % 2) * 4;
        for (int i = 0; i < bytes; ++i) {
            dst[i] = static_cast<uint8_t>(src[i] + FloorDiv256((dst[i] - src[i]) * k));
        }
        if (f.bytes == 3) {
            for (int i = bytes; i < width * 3; ++i) {
                dst[i] = static_cast<uint8_t>(dst[i] + FloorDiv256((src[i] - dst[i]) * o));
            }
        } else if (width % 2 != 0) {
            Store(dst, width - 1, pixel.Opacity(Load(dst, width - 1), Load(src, width - 1), o));
        }
    }

    void SrcPlaneRow(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int width, int32_t o) const {
        const int whole = width - width % 8;
        for (int step = 0; step < whole; step += 8) {
            if (AllZero(plane + step, 8)) {
                continue;
            }
            if (f.bytes == 2) {
                for (int half = step; half < step + 8; half += 4) {
                    // Skipping matters for the bits outside the colour fields: a skipped half
                    // keeps them, while a zero plane byte beside a nonzero one goes through
                    // Fields, which clears them.
                    if (AllZero(plane + half, 4)) {
                        continue;
                    }
                    for (int i = half; i < half + 4; ++i) {
                        const int32_t factor = Factor(plane[i], o);
                        Store(dst, i, Fields(Load(src, i), Load(dst, i), factor > 0 ? factor + 1 : 0));
                    }
                }
            } else {
                for (int i = step * f.bytes; i < (step + 8) * f.bytes; ++i) {
                    const int32_t factor = Factor(plane[i / f.bytes], o);
                    // The factor is not raised to 256 here, so at 255 a byte of 0 under a source
                    // of 255 ends at 254.
                    dst[i] = static_cast<uint8_t>(dst[i] + FloorDiv256((src[i] - dst[i]) * factor));
                }
            }
        }
        if (f.bytes == 3) {
            for (int i = whole * 3; i < width * 3; ++i) {
                const int32_t factor = plane[i / 3] + o - 255;
                if (factor == 255) {
                    dst[i] = src[i];
                } else if (factor > 0) {
                    dst[i] = static_cast<uint8_t>(T(factor, src[i]) + T(255 - factor, dst[i]));
                }
            }
            return;
        }
        for (int i = whole; i < width; ++i) {
            const int32_t factor = plane[i] + o - 255;
            // Copied directly because Opacity would return the old pixel for equal colours and so
            // keep its unused bits instead of the source's.
            if (factor == 255) {
                Store(dst, i, Load(src, i));
            } else if (factor > 0) {
                Store(dst, i, pixel.Opacity(Load(dst, i), Load(src, i), factor));
            }
        }
    }

private:
    static bool AllZero(const uint8_t* plane, int count) {
        for (int i = 0; i < count; ++i) {
            if (plane[i] != 0) {
                return false;
            }
        }
        return true;
    }

    static int32_t Factor(uint8_t plane, int32_t o) { return plane + o - 255 > 0 ? plane + o - 255 : 0; }

    uint32_t Load(const uint8_t* row, int i) const { return LoadRaw(row + i * f.bytes, f.bytes); }
    void Store(uint8_t* row, int i, uint32_t value) const { StoreRaw(row + i * f.bytes, f.bytes, value); }

    // Each colour field on its own width: d + floor((s - d) x factor / 256); bits outside the fields 0.
    uint32_t Fields(uint32_t src, uint32_t dst, int32_t factor) const {
        uint32_t out = 0;
        for (uint32_t mask : {f.red, f.green, f.blue}) {
            const auto sf = static_cast<int32_t>(Field(src, mask));
            const auto df = static_cast<int32_t>(Field(dst, mask));
            // A factor of 0 to 256 keeps the result between df and sf, so it cannot spill into the
            // neighbouring field.
            out |= static_cast<uint32_t>(df + FloorDiv256((sf - df) * factor)) << std::countr_zero(mask);
        }
        return out;
    }

    const FormatSpec& f;
    BlendPixelModel pixel;
};

} // namespace CorvelTest
