// Blending a 1280x720 picture with its alpha into X8R8G8B8 and into R5G6B5: the per-pixel road, the kernels
// of the same-format pairs (the alpha as a source plane) in each instruction set, and pixman's OVER of the
// same pixels.
#include "engine/base/auxiliary/CPUID.h"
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

template <typename Pixel>
void RunBlend(benchmark::State& state, int32_t dstFormat, int32_t srcFormat, const Pixel* source,
              const uint8_t* plane, std::optional<uint32_t> features) {
    SetBlitFeatureBitsOverride(features);
    std::vector<uint8_t> target(static_cast<size_t>(kPixels) * GetBytesPerPixel(dstFormat), 0x40);
    const RECT whole = {0, 0, kWidth, kHeight};
    for (auto _ : state) {
        DispatchBlendRect(target.data(), reinterpret_cast<const uint8_t*>(source), dstFormat, srcFormat,
                          nullptr, plane, false, 0, kWidth * GetBytesPerPixel(dstFormat),
                          kWidth * GetBytesPerPixel(srcFormat), 0, kWidth, 255, kWidth, kHeight, kWidth,
                          kHeight, 0, 0, whole, whole);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetBlitFeatureBitsOverride(std::nullopt);
    SetCounters(state);
}

constexpr uint32_t kVectorUnit = CCPUID::kMMX | CCPUID::kSSE;
constexpr uint32_t kSse2 = kVectorUnit | CCPUID::kSSE2;
constexpr uint32_t kAvx2 = kSse2 | kBlitFeatureAvx2;

// The picture's own alpha, pixel by pixel.
void BM_PerPixel_A8R8G8B8ToX8R8G8B8(benchmark::State& state) {
    RunBlend(state, FORMAT_X8R8G8B8, FORMAT_A8R8G8B8, GetPicture().argb.data(), nullptr, std::nullopt);
}
void BM_PerPixel_A8R8G8B8ToR5G6B5(benchmark::State& state) {
    RunBlend(state, FORMAT_R5G6B5, FORMAT_A8R8G8B8, GetPicture().argb.data(), nullptr, std::nullopt);
}
// The alpha as a source plane of the destination's own format: per pixel, then through the kernels.
void BM_PerPixel_X8R8G8B8Plane(benchmark::State& state) {
    RunBlend(state, FORMAT_X8R8G8B8, FORMAT_X8R8G8B8, GetPicture().xrgb.data(), GetPicture().alpha.data(), 0);
}
void BM_PerPixel_R5G6B5Plane(benchmark::State& state) {
    RunBlend(state, FORMAT_R5G6B5, FORMAT_R5G6B5, GetPicture().rgb565.data(), GetPicture().alpha.data(), 0);
}
void BM_Kernel_X8R8G8B8Plane(benchmark::State& state) {
    RunBlend(state, FORMAT_X8R8G8B8, FORMAT_X8R8G8B8, GetPicture().xrgb.data(), GetPicture().alpha.data(),
             static_cast<uint32_t>(state.range(0)));
}
void BM_Kernel_R5G6B5Plane(benchmark::State& state) {
    RunBlend(state, FORMAT_R5G6B5, FORMAT_R5G6B5, GetPicture().rgb565.data(), GetPicture().alpha.data(),
             static_cast<uint32_t>(state.range(0)));
}
BENCHMARK(BM_PerPixel_A8R8G8B8ToX8R8G8B8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerPixel_A8R8G8B8ToR5G6B5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerPixel_X8R8G8B8Plane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerPixel_R5G6B5Plane)->Unit(benchmark::kMicrosecond);
// Arguments: plain C++, SSE2, AVX2 (SSE2 where the processor has no AVX2).
BENCHMARK(BM_Kernel_X8R8G8B8Plane)->Arg(kVectorUnit)->Arg(kSse2)->Arg(kAvx2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kernel_R5G6B5Plane)->Arg(kVectorUnit)->Arg(kSse2)->Arg(kAvx2)->Unit(benchmark::kMicrosecond);

void RunPixman(benchmark::State& state, pixman_format_code_t format, int bytes) {
    std::vector<uint32_t> source = GetPicture().premultiplied;
    std::vector<uint8_t> target(static_cast<size_t>(kPixels) * bytes, 0x40);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, source.data(), kWidth * 4);
    pixman_image_t* dst = pixman_image_create_bits(
        format, kWidth, kHeight, reinterpret_cast<uint32_t*>(target.data()), kWidth * bytes);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(dst);
    pixman_image_unref(src);
    SetCounters(state);
}

void BM_Pixman_OverX8R8G8B8(benchmark::State& state) {
    RunPixman(state, PIXMAN_x8r8g8b8, 4);
}
void BM_Pixman_OverR5G6B5(benchmark::State& state) {
    RunPixman(state, PIXMAN_r5g6b5, 2);
}
BENCHMARK(BM_Pixman_OverX8R8G8B8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_OverR5G6B5)->Unit(benchmark::kMicrosecond);

} // namespace
