// Each software transition pass over a 1280x720 A8R8G8B8 picture at progress 512, into a cleared A8R8G8B8
// target as the transitions hand it one at every step (the clearing is timed with the pass).
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPitch = kWidth * 4;

using Dispatcher = bool (*)(bool, uint8_t*, const uint8_t*, int32_t, int32_t, uint8_t*, const uint8_t*, bool,
                            uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int32_t, int32_t, int32_t, Graphics2D::RECT, Graphics2D::RECT);

// A picture with every alpha level in it.
std::vector<uint8_t> MakePicture() {
    std::vector<uint8_t> picture(static_cast<size_t>(kPitch) * kHeight);
    uint32_t seed = 1;
    for (size_t i = 0; i < picture.size(); i += 4) {
        seed = seed * 1664525 + 1013904223;
        picture[i] = static_cast<uint8_t>(seed >> 8);
        picture[i + 1] = static_cast<uint8_t>(seed >> 16);
        picture[i + 2] = static_cast<uint8_t>(seed >> 24);
        picture[i + 3] = static_cast<uint8_t>(i / 4 % kWidth + i / kPitch);
    }
    return picture;
}

void RunPass(benchmark::State& state, Dispatcher dispatch) {
    const std::vector<uint8_t> source = MakePicture();
    std::vector<uint8_t> target(source.size(), 0);
    const Graphics2D::RECT whole = {0, 0, kWidth, kHeight};
    for (auto _ : state) {
        std::memset(target.data(), 0, target.size());
        dispatch(false, target.data(), source.data(), Graphics2D::FORMAT_A8R8G8B8,
                 Graphics2D::FORMAT_A8R8G8B8, nullptr, nullptr, false, 0, kPitch, kPitch, 0, 0, 512, kWidth,
                 kHeight, kWidth, kHeight, 0, 0, whole, whole);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OrderedDissolve(benchmark::State& state) {
    RunPass(state, Graphics3D::DispatchBitDissolve1Rect);
}
void BM_SpiralDissolve(benchmark::State& state) {
    RunPass(state, Graphics3D::DispatchBitDissolve2Rect);
}
void BM_RandomBlockDissolve(benchmark::State& state) {
    RunPass(state, Graphics3D::DispatchBitDissolve3Rect);
}
void BM_HorizontalStreak(benchmark::State& state) {
    RunPass(state, Graphics3D::DispatchStreak1Rect);
}
void BM_VerticalStreak(benchmark::State& state) {
    RunPass(state, Graphics3D::DispatchStreak2Rect);
}
BENCHMARK(BM_OrderedDissolve)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpiralDissolve)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomBlockDissolve)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HorizontalStreak)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VerticalStreak)->Unit(benchmark::kMicrosecond);

} // namespace
