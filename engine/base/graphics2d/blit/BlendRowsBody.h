// The blend's vector rows, written once over a set of vector operations V (SSE2 or AVX2). A block is
// V::kPixels pixels in 32-bit lanes, each lane one raw pixel (16-bit pixels zero-extended, 24-bit ones in the
// low three bytes) or one colour record (blue, green, red, alpha). Every branch of the per-pixel routines is
// computed for the whole block and the lanes pick theirs, so each pixel gets the same bytes as on its own.
// Products are floor(x / 255) = (x * 0x8081) >> 23, exact for every product of two bytes.
//
// Included only by the source of each instruction set, after it defines V and CORVEL_BLEND_ROW_TARGET, the
// target every function here is compiled for; everything is local to that source. The pieces of a row are
// forced inline so that a block keeps its values in registers.
#pragma once

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/BlendRows.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

template <class V>
using Reg = typename V::Reg;

#define CORVEL_BLEND_ROW_STEP CORVEL_BLEND_ROW_TARGET inline __attribute__((always_inline))

// floor(a x b / 255) for values of 0..255 in 32-bit lanes.
template <class V>
CORVEL_BLEND_ROW_STEP Reg<V> Product32(Reg<V> a, Reg<V> b) {
    return V::ShiftRight32(V::MulHigh16(V::MulLow16(a, b), V::Set16(0x8081)), 7);
}

// The same in 16-bit lanes.
template <class V>
CORVEL_BLEND_ROW_STEP Reg<V> Product16(Reg<V> a, Reg<V> b) {
    return V::ShiftRight16(V::MulHigh16(V::MulLow16(a, b), V::Set16(0x8081)), 7);
}

template <class V, int32_t F>
CORVEL_BLEND_ROW_STEP Reg<V> LoadPixels(const uint8_t* p) {
    if constexpr (F == FORMAT_R8G8B8) {
        return V::Load24(p);
    } else if constexpr (GetBytesPerPixel(F) == 2) {
        return V::Load16(p);
    } else {
        return V::Load32(p);
    }
}

template <class V, int32_t F>
CORVEL_BLEND_ROW_STEP void StorePixels(uint8_t* p, Reg<V> raw) {
    if constexpr (F == FORMAT_R8G8B8) {
        V::Store24(p, raw);
    } else if constexpr (GetBytesPerPixel(F) == 2) {
        V::Store16(p, raw);
    } else {
        V::Store32(p, raw);
    }
}

// Raw pixels as colour records: fields widened by shifting, 255 for a format without alpha.
template <class V, int32_t F>
CORVEL_BLEND_ROW_STEP Reg<V> ToRecord(Reg<V> raw) {
    const Reg<V> opaque = V::Set32(0xFF000000);
    if constexpr (F == FORMAT_A8R8G8B8) {
        return raw;
    } else if constexpr (F == FORMAT_R8G8B8 || F == FORMAT_X8R8G8B8) {
        return V::Or(raw, opaque);
    } else if constexpr (F == FORMAT_R5G6B5) {
        const Reg<V> blue = V::And(V::ShiftLeft32(raw, 3), V::Set32(0xF8));
        const Reg<V> green = V::And(V::ShiftLeft32(raw, 5), V::Set32(0xFC00));
        const Reg<V> red = V::And(V::ShiftLeft32(raw, 8), V::Set32(0xF80000));
        return V::Or(V::Or(blue, green), V::Or(red, opaque));
    } else {
        static_assert(F == FORMAT_X1R5G5B5 || F == FORMAT_A1R5G5B5, "not one of the six formats");
        const Reg<V> blue = V::And(V::ShiftLeft32(raw, 3), V::Set32(0xF8));
        const Reg<V> green = V::And(V::ShiftLeft32(raw, 6), V::Set32(0xF800));
        const Reg<V> red = V::And(V::ShiftLeft32(raw, 9), V::Set32(0xF80000));
        // Bit 15 spread over the alpha byte.
        const Reg<V> alpha =
            F == FORMAT_X1R5G5B5 ? opaque : V::And(V::ShiftRightSigned32(V::ShiftLeft32(raw, 16), 7), opaque);
        return V::Or(V::Or(blue, green), V::Or(red, alpha));
    }
}

// Colour records as raw pixels: the top bits of each channel; alpha only into A8R8G8B8 and A1R5G5B5 (bit 15
// for any alpha but 0); X bits 0. An R8G8B8 lane's top byte is not stored.
template <class V, int32_t F>
CORVEL_BLEND_ROW_STEP Reg<V> FromRecord(Reg<V> c) {
    if constexpr (F == FORMAT_R8G8B8 || F == FORMAT_A8R8G8B8) {
        return c;
    } else if constexpr (F == FORMAT_X8R8G8B8) {
        return V::And(c, V::Set32(0x00FFFFFF));
    } else if constexpr (F == FORMAT_R5G6B5) {
        const Reg<V> red = V::And(V::ShiftRight32(c, 8), V::Set32(0xF800));
        const Reg<V> green = V::And(V::ShiftRight32(c, 5), V::Set32(0x07E0));
        const Reg<V> blue = V::And(V::ShiftRight32(c, 3), V::Set32(0x001F));
        return V::Or(V::Or(red, green), blue);
    } else {
        static_assert(F == FORMAT_X1R5G5B5 || F == FORMAT_A1R5G5B5, "not one of the six formats");
        const Reg<V> red = V::And(V::ShiftRight32(c, 9), V::Set32(0x7C00));
        const Reg<V> green = V::And(V::ShiftRight32(c, 6), V::Set32(0x03E0));
        const Reg<V> blue = V::And(V::ShiftRight32(c, 3), V::Set32(0x001F));
        const Reg<V> colour = V::Or(V::Or(red, green), blue);
        if constexpr (F == FORMAT_X1R5G5B5) {
            return colour;
        } else {
            const Reg<V> transparent = V::Equal32(V::ShiftRight32(c, 24), V::Zero());
            return V::Or(colour, V::AndNot(transparent, V::Set32(0x8000)));
        }
    }
}

// T(ws, s) + T(wd, d) for blue, green and red, the weights spread over the 16-bit lanes of their pixels
// (V::SpreadLow for the pixels the low byte unpack widens, V::SpreadHigh for the others); the alpha byte is
// left undefined.
template <class V>
CORVEL_BLEND_ROW_STEP Reg<V> MixSpread(Reg<V> s, Reg<V> d, Reg<V> wsLow, Reg<V> wsHigh, Reg<V> wdLow,
                                       Reg<V> wdHigh) {
    const Reg<V> low = V::Add16(Product16<V>(V::WidenLow8(s), wsLow), Product16<V>(V::WidenLow8(d), wdLow));
    const Reg<V> high =
        V::Add16(Product16<V>(V::WidenHigh8(s), wsHigh), Product16<V>(V::WidenHigh8(d), wdHigh));
    return V::Narrow16(low, high);
}

// The same with weights of 0..255 per pixel in 32-bit lanes.
template <class V>
CORVEL_BLEND_ROW_STEP Reg<V> Mix(Reg<V> s, Reg<V> d, Reg<V> ws, Reg<V> wd) {
    return MixSpread<V>(s, d, V::SpreadLow(ws), V::SpreadHigh(ws), V::SpreadLow(wd), V::SpreadHigh(wd));
}

// The blend over an opaque pixel: T(a, s) + T(255 - a, d).
template <class V>
CORVEL_BLEND_ROW_STEP Reg<V> MixOverOpaque(Reg<V> s, Reg<V> d, Reg<V> a) {
    const Reg<V> full = V::Set16(255);
    const Reg<V> low = V::SpreadLow(a);
    const Reg<V> high = V::SpreadHigh(a);
    return MixSpread<V>(s, d, low, high, V::Sub16(full, low), V::Sub16(full, high));
}

// The over operator on the source's colour at weight a (0..255) and d with its alpha byte, as a record with
// the result's alpha: a = 0 gives d, a = 255 or a transparent d gives the source, anything else the blend by
// the weights floor(255 a / A) and floor(255 k / A).
template <class V>
CORVEL_BLEND_ROW_STEP Reg<V> Over(Reg<V> s, Reg<V> a, Reg<V> d) {
    const Reg<V> zero = V::Zero();
    const Reg<V> one = V::Set32(1);
    const Reg<V> full = V::Set32(255);
    const Reg<V> colour = V::Set32(0x00FFFFFF);
    const Reg<V> dA = V::ShiftRight32(d, 24);
    const Reg<V> k = Product32<V>(dA, V::Sub32(full, a));
    const Reg<V> alpha = V::Add32(a, k);
    const Reg<V> scaled = V::Sub32(V::ShiftLeft32(a, 8), a);
    const Reg<V> ws = V::DivideFloor(scaled, V::Or(alpha, V::And(V::Equal32(alpha, zero), one)));
    // The two weights' quotients add up to 255: floor(255 k / A) is 255 - ws, less one unless A divides 255
    // a.
    const Reg<V> exact = V::Equal32(V::Sub32(scaled, V::MulLow16(ws, alpha)), zero);
    const Reg<V> wd = V::Sub32(V::Sub32(full, ws), V::AndNot(exact, one));
    const Reg<V> mixed = V::Or(V::And(Mix<V>(s, d, ws, wd), colour), V::ShiftLeft32(alpha, 24));
    const Reg<V> source = V::Or(V::And(s, colour), V::ShiftLeft32(a, 24));
    const Reg<V> takesSource = V::Or(V::Equal32(dA, zero), V::Equal32(a, full));
    return V::Select(V::Equal32(a, zero), d, V::Select(takesSource, source, mixed));
}

// The source replacing a pixel without alpha bits: opaque in the destination's format, or whole when the
// formats are the same (X bits included).
template <class V, int32_t D, int32_t S>
CORVEL_BLEND_ROW_STEP Reg<V> Replacement(Reg<V> sRaw, Reg<V> s) {
    if constexpr (D == S) {
        return sRaw;
    } else {
        return FromRecord<V, D>(s);
    }
}

// BLIT_PLAIN, BLIT_COLORKEY and BLIT_SRC_PLANE: the source at its alpha times the pixel's opacity.
template <class V, int32_t D, int32_t S>
CORVEL_BLEND_ROW_STEP void OpacityRow(const BlendRow& row, int32_t end) {
    constexpr int dstBytes = GetBytesPerPixel(D);
    constexpr int srcBytes = GetBytesPerPixel(S);
    uint8_t* const dstRow = row.dst;
    const uint8_t* const srcRow = row.src;
    const uint8_t* const srcPlane = row.srcPlane;
    const Reg<V> zero = V::Zero();
    const Reg<V> full = V::Set32(255);
    const Reg<V> colour = V::Set32(0x00FFFFFF);
    const Reg<V> opacity = V::Set32(row.opacity);
    const Reg<V> key = V::Set32(row.colorKey);
    const bool keyed = row.mode == BLIT_COLORKEY;
    const bool plane = row.mode == BLIT_SRC_PLANE;
    // At full opacity without a plane the weight is the source's alpha.
    const bool ownAlpha = !plane && row.opacity == 255;
    for (int32_t i = 0; i < end; i += V::kPixels) {
        uint8_t* dst = dstRow + static_cast<ptrdiff_t>(i) * dstBytes;
        const Reg<V> sRaw = LoadPixels<V, S>(srcRow + static_cast<ptrdiff_t>(i) * srcBytes);
        const Reg<V> dRaw = LoadPixels<V, D>(dst);
        const Reg<V> s = ToRecord<V, S>(sRaw);
        const Reg<V> d = ToRecord<V, D>(dRaw);
        const Reg<V> sA = V::ShiftRight32(s, 24);
        // Opacity 0 gives a = 0 as well.
        Reg<V> a = sA;
        if (!ownAlpha) {
            a = Product32<V>(sA, plane ? Product32<V>(opacity, V::LoadPlane(srcPlane + i)) : opacity);
        }
        // The same-colour exit: equal records, so the destination's alpha equals the source's. (Onto A8R8G8B8
        // a source of another format must also be opaque; among these formats such a source is opaque or
        // transparent, and a transparent one has a = 0.)
        Reg<V> keep = V::Or(V::Equal32(a, zero), V::Equal32(s, d));
        if (keyed) {
            keep = V::Or(keep, V::Equal32(s, key));
        }
        if (V::All(keep)) {
            continue;
        }
        Reg<V> out;
        if constexpr (HasAlphaBits(D)) {
            // Over opaque pixels the operator is the blend over an opaque pixel, and they stay opaque.
            const Reg<V> opaque = V::Set32(0xFF000000);
            if (V::All(V::Or(keep, V::Equal32(V::And(d, opaque), opaque)))) {
                out = FromRecord<V, D>(V::Or(MixOverOpaque<V>(s, d, a), opaque));
            } else {
                out = FromRecord<V, D>(Over<V>(s, a, d));
            }
        } else {
            const Reg<V> whole = V::Equal32(a, full);
            out = Replacement<V, D, S>(sRaw, s);
            if (!V::All(V::Or(keep, whole))) {
                const Reg<V> mixed = MixOverOpaque<V>(s, d, a);
                // A blended X8R8G8B8 pixel keeps its X byte.
                const Reg<V> blended = D == FORMAT_X8R8G8B8
                                           ? V::Or(V::And(mixed, colour), V::AndNot(colour, dRaw))
                                           : FromRecord<V, D>(mixed);
                out = V::Select(whole, out, blended);
            }
        }
        StorePixels<V, D>(dst, V::Select(keep, dRaw, out));
    }
}

// BLIT_DST_PLANE and BLIT_BOTH_PLANES: the source composited over the pixel's colour with the plane's alpha.
template <class V, int32_t D, int32_t S>
CORVEL_BLEND_ROW_STEP void PlaneRow(const BlendRow& row, int32_t end) {
    constexpr int dstBytes = GetBytesPerPixel(D);
    constexpr int srcBytes = GetBytesPerPixel(S);
    const Reg<V> zero = V::Zero();
    const Reg<V> full = V::Set32(255);
    const Reg<V> colour = V::Set32(0x00FFFFFF);
    const Reg<V> opacity = V::Set32(row.opacity);
    const bool both = row.mode == BLIT_BOTH_PLANES;
    uint8_t* const dstRow = row.dst;
    const uint8_t* const srcRow = row.src;
    uint8_t* const dstPlaneRow = row.dstPlane;
    const uint8_t* const srcPlane = row.srcPlane;
    for (int32_t i = 0; i < end; i += V::kPixels) {
        uint8_t* dst = dstRow + static_cast<ptrdiff_t>(i) * dstBytes;
        uint8_t* dstPlane = dstPlaneRow + i;
        const Reg<V> sRaw = LoadPixels<V, S>(srcRow + static_cast<ptrdiff_t>(i) * srcBytes);
        const Reg<V> dRaw = LoadPixels<V, D>(dst);
        const Reg<V> plane = V::LoadPlane(dstPlane);
        Reg<V> o = opacity;
        if (both) {
            // The source plane joins by a clamped sum: max(0, p + opacity - 255).
            const Reg<V> sum = V::Sub32(V::Add32(V::LoadPlane(srcPlane + i), opacity), full);
            o = V::AndNot(V::ShiftRightSigned32(sum, 31), sum);
        }
        const Reg<V> s = ToRecord<V, S>(sRaw);
        const Reg<V> d = ToRecord<V, D>(dRaw);
        const Reg<V> sA = V::ShiftRight32(s, 24);
        const Reg<V> keep = V::Or(V::Equal32(o, zero), V::Equal32(sA, zero));
        if (V::All(keep)) {
            continue;
        }
        const Reg<V> a = Product32<V>(sA, o);
        Reg<V> pixel;
        Reg<V> first;
        Reg<V> composite;
        if constexpr (HasAlphaBits(D)) {
            const Reg<V> dA = V::ShiftRight32(d, 24);
            first = V::Or(V::Equal32(plane, zero), V::Equal32(dA, zero));
            composite = Over<V>(s, a, V::Or(V::And(d, colour), V::ShiftLeft32(Product32<V>(dA, plane), 24)));
            // The alpha moves into the plane; the pixel's own alpha becomes opaque.
            pixel = FromRecord<V, D>(V::Or(V::Select(first, s, composite), V::Set32(0xFF000000)));
        } else {
            first = V::Equal32(plane, zero);
            composite = Over<V>(s, a, V::Or(V::And(d, colour), V::ShiftLeft32(plane, 24)));
            pixel = V::Select(first, Replacement<V, D, S>(sRaw, s), FromRecord<V, D>(composite));
        }
        const Reg<V> newPlane = V::Select(first, a, V::ShiftRight32(composite, 24));
        StorePixels<V, D>(dst, V::Select(keep, dRaw, pixel));
        V::StorePlane(dstPlane, V::Select(keep, plane, newPlane));
    }
}

template <class V, int32_t D, int32_t S>
CORVEL_BLEND_ROW_TARGET int32_t BlendRowOf(const BlendRow& row) {
    // A 24-bit load reads four bytes past its block, which the next two pixels of the row must hold.
    constexpr int32_t slack = D == FORMAT_R8G8B8 || S == FORMAT_R8G8B8 ? 2 : 0;
    const int32_t room = row.width - slack;
    if (room < V::kPixels) {
        return 0;
    }
    const int32_t end = room - room % V::kPixels;
    if (row.mode == BLIT_DST_PLANE || row.mode == BLIT_BOTH_PLANES) {
        PlaneRow<V, D, S>(row, end);
    } else {
        OpacityRow<V, D, S>(row, end);
    }
    return end;
}

template <class V, size_t... I>
constexpr BlendRowTable MakeBlendRowTable(std::index_sequence<I...>) {
    BlendRowTable table{};
    ((table.rows[I / kBlendRowFormatCount][I % kBlendRowFormatCount] =
          &BlendRowOf<V, FORMAT_R8G8B8 + static_cast<int32_t>(I / kBlendRowFormatCount),
                      FORMAT_R8G8B8 + static_cast<int32_t>(I % kBlendRowFormatCount)>),
     ...);
    return table;
}

template <class V>
constexpr BlendRowTable MakeBlendRowTable() {
    return MakeBlendRowTable<V>(std::make_index_sequence<kBlendRowFormatCount * kBlendRowFormatCount>{});
}

#undef CORVEL_BLEND_ROW_STEP

} // namespace

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
