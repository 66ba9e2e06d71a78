// Tables of one routine per pixel format, or per ordered pair of formats, built from a class template.
#pragma once

#include "engine/base/graphics2d/PixelFormat.h"

#include <array>
#include <cstddef>
#include <utility>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace PixelFormatTableDetail {

template <template <int32_t> class Op, size_t... I>
constexpr auto MakeFormatTable(std::index_sequence<I...>) {
    return std::array{&Op<kPixelFormats[I]>::Run...};
}

template <template <int32_t, int32_t> class Op, size_t... I>
constexpr auto MakePairTable(std::index_sequence<I...>) {
    return std::array{
        &Op<kPixelFormats[I / kPixelFormatCount], kPixelFormats[I % kPixelFormatCount]>::Run...};
}

} // namespace PixelFormatTableDetail

// Op<format>::Run for each format in the order of kPixelFormats.
template <template <int32_t> class Op>
constexpr auto MakeFormatTable() {
    return PixelFormatTableDetail::MakeFormatTable<Op>(std::make_index_sequence<kPixelFormatCount>{});
}

// Op<dstFormat, srcFormat>::Run, indexed by GetPixelFormatPairIndex.
template <template <int32_t, int32_t> class Op>
constexpr auto MakePairTable() {
    return PixelFormatTableDetail::MakePairTable<Op>(
        std::make_index_sequence<kPixelFormatCount * kPixelFormatCount>{});
}

// -1 unless both codes are among the ten formats.
constexpr int GetPixelFormatPairIndex(int32_t dstFormat, int32_t srcFormat) {
    const int dst = GetPixelFormatIndex(dstFormat);
    const int src = GetPixelFormatIndex(srcFormat);
    return dst < 0 || src < 0 ? -1 : dst * kPixelFormatCount + src;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
