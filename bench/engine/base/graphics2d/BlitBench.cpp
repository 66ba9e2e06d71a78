// The software blitter's copy and fill of a 1280x720 picture, beside memcpy and memset of the same bytes.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::vector<uint8_t> MakePicture(int32_t format) {
    std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * GetBytesPerPixel(format) * kHeight);
    uint32_t seed = 1;
    for (uint8_t& byte : picture) {
        seed = seed * 1664525 + 1013904223;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return picture;
}

void SetCounters(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// Arguments: destination format, source format.
void BM_CopyRect(benchmark::State& state) {
    const auto dstFormat = static_cast<int32_t>(state.range(0));
    const auto srcFormat = static_cast<int32_t>(state.range(1));
    const std::vector<uint8_t> source = MakePicture(srcFormat);
    std::vector<uint8_t> target = MakePicture(dstFormat);
    const RECT whole = {0, 0, kWidth, kHeight};
    for (auto _ : state) {
        DispatchCopyRect(target.data(), source.data(), dstFormat, srcFormat, nullptr, nullptr, false,
                         kWidth * GetBytesPerPixel(dstFormat), kWidth * GetBytesPerPixel(srcFormat), 0, 0,
                         kWidth, kHeight, kWidth, kHeight, 0, 0, whole, whole);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, target.size());
}
BENCHMARK(BM_CopyRect)
    ->Args({FORMAT_A8R8G8B8, FORMAT_A8R8G8B8})
    ->Args({FORMAT_X8R8G8B8, FORMAT_R8G8B8})
    ->Args({FORMAT_R5G6B5, FORMAT_X8R8G8B8})
    ->Unit(benchmark::kMicrosecond);

// The bytes the copy writes, moved by memcpy (argument: destination format).
void BM_Memcpy(benchmark::State& state) {
    const auto format = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> source = MakePicture(format);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, target.size());
}
BENCHMARK(BM_Memcpy)->Arg(FORMAT_A8R8G8B8)->Arg(FORMAT_R5G6B5)->Unit(benchmark::kMicrosecond);

void BM_FillRect(benchmark::State& state) {
    const auto format = static_cast<int32_t>(state.range(0));
    std::vector<uint8_t> target = MakePicture(format);
    for (auto _ : state) {
        DispatchFillRect(format, target.data(), kWidth * GetBytesPerPixel(format), nullptr, 0, 0x80402010,
                         kWidth, kHeight, RECT{0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, target.size());
}
BENCHMARK(BM_FillRect)
    ->Arg(FORMAT_A8R8G8B8)
    ->Arg(FORMAT_R8G8B8)
    ->Arg(FORMAT_R5G6B5)
    ->Unit(benchmark::kMicrosecond);

void BM_Memset(benchmark::State& state) {
    std::vector<uint8_t> target(static_cast<size_t>(kWidth) * 4 * kHeight);
    for (auto _ : state) {
        std::memset(target.data(), 0x40, target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, target.size());
}
BENCHMARK(BM_Memset)->Unit(benchmark::kMicrosecond);

} // namespace
