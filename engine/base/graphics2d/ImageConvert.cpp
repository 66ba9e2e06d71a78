// Image row conversions: one row routine per ordered pair of formats, walked bottom-up to top-down.
#include "engine/base/graphics2d/ImageConvert.h"

#include "engine/base/allocator/Allocator.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "platform/system/Cpu.h"

#include <cstring>
#include <immintrin.h>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

// The key and the channel bits it is compared on, both already masked.
struct KeyTest {
    bool enabled = false;
    PixelColor mask;
    PixelColor key;
};

KeyTest MakeKeyTest(uint32_t colorKey, int32_t dstFormat, int32_t srcFormat) {
    const PixelColor dst = GetChannelPrecision(dstFormat);
    const PixelColor src = GetChannelPrecision(srcFormat);
    KeyTest test;
    test.enabled = true;
    test.mask = {static_cast<uint8_t>(dst.b & src.b), static_cast<uint8_t>(dst.g & src.g),
                 static_cast<uint8_t>(dst.r & src.r), 0};
    test.key = {static_cast<uint8_t>(colorKey & test.mask.b),
                static_cast<uint8_t>((colorKey >> 8) & test.mask.g),
                static_cast<uint8_t>((colorKey >> 16) & test.mask.r), 0};
    return test;
}

bool MatchesKey(const KeyTest& test, PixelColor c) {
    return test.enabled && (c.b & test.mask.b) == test.key.b && (c.g & test.mask.g) == test.key.g &&
           (c.r & test.mask.r) == test.key.r;
}

template <int32_t D, int32_t S>
struct RowsOp {
    static void Run(uint8_t* dst, const uint8_t* src, int32_t width) {
        if constexpr (D == S) {
            std::memcpy(dst, src, static_cast<size_t>(width) * GetBytesPerPixel(D));
        } else {
            for (int32_t i = 0; i < width; ++i) {
                PackPixel<D>(dst + i * GetBytesPerPixel(D), UnpackPixel<S>(src + i * GetBytesPerPixel(S)));
            }
        }
    }
};

// Row24To32's first pixels four at a time, one shuffle spreading twelve colour bytes to their places;
// returns how many it did. A 16-byte read takes bytes of the next pixels too, so it stops while at least
// two pixels are left.
template <bool kPlane>
__attribute__((target("ssse3"))) int32_t Row24To32Ssse3(uint8_t* dst, const uint8_t* src,
                                                        const uint8_t* plane, int32_t width) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alphaPlaces = _mm_setr_epi8(-1, -1, -1, 0, -1, -1, -1, 1, -1, -1, -1, 2, -1, -1, -1, 3);
    const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    int32_t i = 0;
    for (; i + 6 <= width; i += 4) {
        const __m128i colours =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 3)), spread);
        __m128i alpha = opaque;
        if constexpr (kPlane) {
            int32_t four;
            std::memcpy(&four, plane + i, sizeof(four));
            alpha = _mm_shuffle_epi8(_mm_cvtsi32_si128(four), alphaPlaces);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_or_si128(colours, alpha));
    }
    return i;
}

// 24-bit pictures into A8R8G8B8: the three colour bytes, then the alpha byte; four pixels are three
// words. The plane test is made once per row, not per pixel, so the four pixels stay in registers.
template <bool kPlane>
void Row24To32(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t width) {
    const auto alpha = [=](int32_t i) -> uint32_t {
        if constexpr (kPlane) {
            return uint32_t{plane[i]} << 24;
        } else {
            return 0xFF000000u;
        }
    };
    int32_t i = Platform::System::HasSsse3() ? Row24To32Ssse3<kPlane>(dst, src, plane, width) : 0;
    for (; i + 4 <= width; i += 4) {
        uint32_t words[3];
        std::memcpy(words, src + i * 3, sizeof(words));
        const uint32_t pixels[4] = {(words[0] & 0x00FFFFFFu) | alpha(i),
                                    ((words[0] >> 24 | words[1] << 8) & 0x00FFFFFFu) | alpha(i + 1),
                                    ((words[1] >> 16 | words[2] << 16) & 0x00FFFFFFu) | alpha(i + 2),
                                    words[2] >> 8 | alpha(i + 3)};
        std::memcpy(dst + i * 4, pixels, sizeof(pixels));
    }
    for (; i < width; ++i) {
        const uint32_t pixel = src[i * 3] | src[i * 3 + 1] << 8 | src[i * 3 + 2] << 16 | alpha(i);
        std::memcpy(dst + i * 4, &pixel, 4);
    }
}

template <int32_t D, int32_t S>
struct SurfaceRowOp {
    static void Run(uint8_t* dst, const uint8_t* src, const uint8_t* plane, const KeyTest& key,
                    int32_t width) {
        if constexpr (!HasAlphaBits(D)) {
            RowsOp<D, S>::Run(dst, src, width);
        } else if (D == FORMAT_A8R8G8B8 && (S == FORMAT_A8R8G8B8 || S == FORMAT_X8R8G8B8) && !key.enabled) {
            // The commonest load by far: the colour bytes stay as they are and only the alpha byte is set.
            for (int32_t i = 0; i < width; ++i) {
                uint32_t pixel;
                std::memcpy(&pixel, src + i * 4, 4);
                const uint32_t alpha = plane != nullptr ? plane[i] : 255;
                pixel = (pixel & 0x00FFFFFFu) | alpha << 24;
                std::memcpy(dst + i * 4, &pixel, 4);
            }
        } else if (D == FORMAT_A8R8G8B8 && S == FORMAT_R8G8B8 && !key.enabled) {
            if (plane != nullptr) {
                Row24To32<true>(dst, src, plane, width);
            } else {
                Row24To32<false>(dst, src, nullptr, width);
            }
        } else {
            for (int32_t i = 0; i < width; ++i) {
                PixelColor c = UnpackPixel<S>(src + i * GetBytesPerPixel(S));
                c.a = MatchesKey(key, c) ? 0 : plane != nullptr ? plane[i] : 255;
                PackPixel<D>(dst + i * GetBytesPerPixel(D), c);
            }
        }
    }
};

template <int32_t D, int32_t S>
struct MaskRowOp {
    static void Run(uint8_t* dst, const uint8_t* src, int32_t width) {
        if constexpr (HasAlphaBits(D)) {
            for (int32_t i = 0; i < width; ++i) {
                SetPixelAlphaBits<D>(dst + i * GetBytesPerPixel(D),
                                     UnpackPixel<S>(src + i * GetBytesPerPixel(S)).b);
            }
        }
    }
};

constexpr auto kRowsOps = MakePairTable<RowsOp>();
constexpr auto kSurfaceRowOps = MakePairTable<SurfaceRowOp>();
constexpr auto kMaskRowOps = MakePairTable<MaskRowOp>();

// Checks the formats and buffers, then hands rowFn the pair's table index, each picture row y and the
// destination row y and source row height - 1 - y.
template <class RowFn>
bool WalkRows(int32_t dstFormat, int32_t srcFormat, uint8_t* dstBits, int32_t dstPitch,
              const uint8_t* srcBits, int32_t srcPitch, int32_t width, int32_t height, RowFn rowFn) {
    const int pair = GetPixelFormatPairIndex(dstFormat, srcFormat);
    if (pair < 0) {
        return false;
    }
    if (width <= 0 || height <= 0) {
        return true;
    }
    if (dstBits == nullptr || srcBits == nullptr) {
        return false;
    }
    for (int32_t y = 0; y < height; ++y) {
        rowFn(pair, y, dstBits + static_cast<ptrdiff_t>(y) * dstPitch,
              srcBits + static_cast<ptrdiff_t>(height - 1 - y) * srcPitch);
    }
    return true;
}

bool ConvertToSurface(uint8_t* dstBits, int32_t dstPitch, int32_t dstFormat, const uint8_t* srcBits,
                      int32_t srcPitch, int32_t srcFormat, const uint8_t* alphaBits, int32_t alphaPitch,
                      const KeyTest& key, int32_t width, int32_t height) {
    return WalkRows(dstFormat, srcFormat, dstBits, dstPitch, srcBits, srcPitch, width, height,
                    [&](int pair, int32_t y, uint8_t* dst, const uint8_t* src) {
                        const uint8_t* plane = alphaBits != nullptr
                                                   ? alphaBits + static_cast<ptrdiff_t>(y) * alphaPitch
                                                   : nullptr;
                        kSurfaceRowOps[pair](dst, src, plane, key, width);
                    });
}

} // namespace

bool ConvertImageToSurfaceColorKey(uint8_t* dstBits, int32_t dstPitch, int32_t dstFormat,
                                   const uint8_t* srcBits, int32_t srcPitch, int32_t srcFormat,
                                   const uint8_t* alphaBits, int32_t alphaPitch, uint32_t colorKey,
                                   int32_t width, int32_t height) {
    return ConvertToSurface(dstBits, dstPitch, dstFormat, srcBits, srcPitch, srcFormat, alphaBits, alphaPitch,
                            MakeKeyTest(colorKey, dstFormat, srcFormat), width, height);
}

bool ConvertImageToSurface(uint8_t* dstBits, int32_t dstPitch, int32_t dstFormat, const uint8_t* srcBits,
                           int32_t srcPitch, int32_t srcFormat, const uint8_t* alphaBits, int32_t alphaPitch,
                           int32_t width, int32_t height) {
    return ConvertToSurface(dstBits, dstPitch, dstFormat, srcBits, srcPitch, srcFormat, alphaBits, alphaPitch,
                            KeyTest{}, width, height);
}

bool ApplyImageAlphaToSurface(uint8_t* dstBits, int32_t dstPitch, int32_t dstFormat, const uint8_t* srcBits,
                              int32_t srcPitch, int32_t srcFormat, int32_t width, int32_t height) {
    return WalkRows(
        dstFormat, srcFormat, dstBits, dstPitch, srcBits, srcPitch, width, height,
        [&](int pair, int32_t, uint8_t* dst, const uint8_t* src) { kMaskRowOps[pair](dst, src, width); });
}

bool ConvertImageRows(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                      int32_t dstPitch, int32_t srcPitch, int32_t width, int32_t height) {
    return WalkRows(
        dstFormat, srcFormat, dstBits, dstPitch, srcBits, srcPitch, width, height,
        [&](int pair, int32_t, uint8_t* dst, const uint8_t* src) { kRowsOps[pair](dst, src, width); });
}

bool AllocAlphaPlane(uint8_t** alphaPlane, size_t size) {
    Allocator::MemFree(*alphaPlane);
    *alphaPlane = static_cast<uint8_t*>(Allocator::MemAlloc(size));
    return *alphaPlane != nullptr;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
