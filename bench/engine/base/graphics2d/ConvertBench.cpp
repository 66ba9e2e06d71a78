// Converting a 1280x720 24-bit picture into the 32-bit surface formats, against a plain copy of its bytes.
#include "engine/base/graphics2d/ImageConvert.h"
#include "engine/base/graphics2d/PixelFormat.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSourcePitch = kWidth * 3;
constexpr int kTargetPitch = kWidth * 4;

std::vector<uint8_t> MakePicture() {
    std::vector<uint8_t> picture(static_cast<size_t>(kSourcePitch) * kHeight);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    }
    return picture;
}

void SetCounters(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ConvertImageRows(benchmark::State& state) {
    const int32_t format = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> picture = MakePicture();
    std::vector<uint8_t> surface(static_cast<size_t>(kTargetPitch) * kHeight);
    for (auto _ : state) {
        ConvertImageRows(surface.data(), picture.data(), format, FORMAT_R8G8B8, kTargetPitch, kSourcePitch,
                         kWidth, kHeight);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, picture.size());
}
BENCHMARK(BM_ConvertImageRows)->Arg(FORMAT_X8R8G8B8)->Arg(FORMAT_A8R8G8B8)->Unit(benchmark::kMicrosecond);

void BM_ConvertImageToSurface(benchmark::State& state) {
    const int32_t format = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> picture = MakePicture();
    std::vector<uint8_t> plane(static_cast<size_t>(kWidth) * kHeight, 0x80);
    std::vector<uint8_t> surface(static_cast<size_t>(kTargetPitch) * kHeight);
    for (auto _ : state) {
        ConvertImageToSurface(surface.data(), kTargetPitch, format, picture.data(), kSourcePitch,
                              FORMAT_R8G8B8, plane.data(), kWidth, kWidth, kHeight);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, picture.size());
}
BENCHMARK(BM_ConvertImageToSurface)
    ->Arg(FORMAT_X8R8G8B8)
    ->Arg(FORMAT_A8R8G8B8)
    ->Unit(benchmark::kMicrosecond);

// The floor: copying the picture's bytes unchanged.
void BM_CopyPictureBytes(benchmark::State& state) {
    const std::vector<uint8_t> picture = MakePicture();
    std::vector<uint8_t> copy(picture.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), picture.data(), picture.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, picture.size());
}
BENCHMARK(BM_CopyPictureBytes)->Unit(benchmark::kMicrosecond);

} // namespace
