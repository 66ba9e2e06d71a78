// Blending a 1280x720 picture with a varying alpha, beside pixman's OVER of the same pixels: BlendSurface of
// the A8R8G8B8 picture onto X8R8G8B8, R5G6B5, A8R8G8B8 and R8G8B8 surfaces at opacity 255 and 128 on each
// processor road, and the kernels of the same-format pairs with the alpha as a source plane.
#include "engine/base/auxiliary/CPUID.h"
#include "engine/base/graphics2d/DIB.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/BlitFeatures.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using QuonGameSDK4th::Base::Auxiliary::CCPUID;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPixels = kWidth * kHeight;

// A8R8G8B8 with every alpha level in it, and the same picture as colours and a separate alpha plane.
struct Picture {
    std::vector<uint32_t> argb;
    std::vector<uint32_t> xrgb;
    std::vector<uint16_t> rgb565;
    std::vector<uint8_t> alpha;
    // Premultiplied, as pixman's OVER takes it.
    std::vector<uint32_t> premultiplied;

    Picture() : argb(kPixels), xrgb(kPixels), rgb565(kPixels), alpha(kPixels), premultiplied(kPixels) {
        uint32_t seed = 1;
        for (int i = 0; i < kPixels; ++i) {
            seed = seed * 1664525 + 1013904223;
            const uint32_t a = (i / kWidth + i % kWidth) & 255;
            const uint32_t colour = seed >> 8;
            argb[i] = (a << 24) | colour;
            xrgb[i] = colour;
            rgb565[i] = static_cast<uint16_t>(((colour >> 8) & 0xF800) | ((colour >> 5) & 0x07E0) |
                                              ((colour >> 3) & 0x001F));
            alpha[i] = static_cast<uint8_t>(a);
            uint32_t p = a << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                p |= (((colour >> shift) & 255) * a / 255) << shift;
            }
            premultiplied[i] = p;
        }
    }
};

const Picture& GetPicture() {
    static const Picture picture;
    return picture;
}

void SetCounters(benchmark::State& state) {
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(kPixels), benchmark::Counter::kIsIterationInvariantRate);
}

constexpr uint32_t kVectorUnit = CCPUID::kMMX | CCPUID::kSSE;
constexpr uint32_t kSse2 = kVectorUnit | CCPUID::kSSE2;
constexpr uint32_t kAvx2 = kSse2 | kBlitFeatureAvx2;

// Arguments: destination format, opacity, feature word (0: the per-pixel road; SSE2; AVX2, which is SSE2
// again where the processor has no AVX2).
void BM_BlendSurface(benchmark::State& state) {
    const auto dstFormat = static_cast<int32_t>(state.range(0));
    const auto opacity = static_cast<int32_t>(state.range(1));
    CDIB source;
    CDIB target;
    if (!source.Create(kWidth, kHeight, false, false, FORMAT_A8R8G8B8, false) ||
        !target.Create(kWidth, kHeight, false, false, dstFormat, false)) {
        state.SkipWithError("no surfaces");
        return;
    }
    for (int y = 0; y < kHeight; ++y) {
        std::memcpy(source.GetBits() + y * source.GetPitch(), GetPicture().argb.data() + y * kWidth,
                    kWidth * 4);
        std::memset(target.GetBits() + y * target.GetPitch(), 0x40, kWidth * GetBytesPerPixel(dstFormat));
    }
    SetBlitFeatureBitsOverride(static_cast<uint32_t>(state.range(2)));
    for (auto _ : state) {
        BlendSurface(&source, &target, opacity, 0, 0);
        benchmark::DoNotOptimize(target.GetBits());
        benchmark::ClobberMemory();
    }
    SetBlitFeatureBitsOverride(std::nullopt);
    SetCounters(state);
}
BENCHMARK(BM_BlendSurface)
    ->ArgsProduct({{FORMAT_X8R8G8B8, FORMAT_R5G6B5, FORMAT_A8R8G8B8, FORMAT_R8G8B8},
                   {255, 128},
                   {0, kSse2, kAvx2}})
    ->Unit(benchmark::kMicrosecond);

// pixman's OVER of the premultiplied picture, through a solid mask of the opacity below 255. Arguments:
// destination format, opacity.
void BM_PixmanOver(benchmark::State& state) {
    const auto dstFormat = static_cast<int32_t>(state.range(0));
    const auto opacity = static_cast<uint16_t>(state.range(1));
    const int bytes = GetBytesPerPixel(dstFormat);
    const pixman_format_code_t format = dstFormat == FORMAT_X8R8G8B8   ? PIXMAN_x8r8g8b8
                                        : dstFormat == FORMAT_R5G6B5   ? PIXMAN_r5g6b5
                                        : dstFormat == FORMAT_A8R8G8B8 ? PIXMAN_a8r8g8b8
                                                                       : PIXMAN_r8g8b8;
    // pixman's rows are whole 32-bit words.
    const int pitch = (kWidth * bytes + 3) & ~3;
    std::vector<uint32_t> source = GetPicture().premultiplied;
    std::vector<uint32_t> target(static_cast<size_t>(pitch / 4) * kHeight, 0x40404040);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, source.data(), kWidth * 4);
    pixman_image_t* dst = pixman_image_create_bits(format, kWidth, kHeight, target.data(), pitch);
    const pixman_color_t level = {0, 0, 0, static_cast<uint16_t>(opacity * 257)};
    pixman_image_t* mask = opacity == 255 ? nullptr : pixman_image_create_solid_fill(&level);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    if (mask != nullptr) {
        pixman_image_unref(mask);
    }
    pixman_image_unref(dst);
    pixman_image_unref(src);
    SetCounters(state);
}
BENCHMARK(BM_PixmanOver)
    ->ArgsProduct({{FORMAT_X8R8G8B8, FORMAT_R5G6B5, FORMAT_A8R8G8B8, FORMAT_R8G8B8}, {255, 128}})
    ->Unit(benchmark::kMicrosecond);

template <typename Pixel>
void RunPlaneBlend(benchmark::State& state, int32_t format, const Pixel* source,
                   std::optional<uint32_t> features) {
    SetBlitFeatureBitsOverride(features);
    std::vector<uint8_t> target(static_cast<size_t>(kPixels) * GetBytesPerPixel(format), 0x40);
    const RECT whole = {0, 0, kWidth, kHeight};
    for (auto _ : state) {
        DispatchBlendRect(target.data(), reinterpret_cast<const uint8_t*>(source), format, format, nullptr,
                          GetPicture().alpha.data(), false, 0, kWidth * GetBytesPerPixel(format),
                          kWidth * GetBytesPerPixel(format), 0, kWidth, 255, kWidth, kHeight, kWidth, kHeight,
                          0, 0, whole, whole);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetBlitFeatureBitsOverride(std::nullopt);
    SetCounters(state);
}

// The alpha as a source plane of the destination's own format: per pixel, then through the kernels
// (arguments: plain C++, SSE2, AVX2).
void BM_PerPixel_X8R8G8B8Plane(benchmark::State& state) {
    RunPlaneBlend(state, FORMAT_X8R8G8B8, GetPicture().xrgb.data(), 0);
}
void BM_PerPixel_R5G6B5Plane(benchmark::State& state) {
    RunPlaneBlend(state, FORMAT_R5G6B5, GetPicture().rgb565.data(), 0);
}
void BM_Kernel_X8R8G8B8Plane(benchmark::State& state) {
    RunPlaneBlend(state, FORMAT_X8R8G8B8, GetPicture().xrgb.data(), static_cast<uint32_t>(state.range(0)));
}
void BM_Kernel_R5G6B5Plane(benchmark::State& state) {
    RunPlaneBlend(state, FORMAT_R5G6B5, GetPicture().rgb565.data(), static_cast<uint32_t>(state.range(0)));
}
BENCHMARK(BM_PerPixel_X8R8G8B8Plane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerPixel_R5G6B5Plane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kernel_X8R8G8B8Plane)->Arg(kVectorUnit)->Arg(kSse2)->Arg(kAvx2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kernel_R5G6B5Plane)->Arg(kVectorUnit)->Arg(kSse2)->Arg(kAvx2)->Unit(benchmark::kMicrosecond);

} // namespace
