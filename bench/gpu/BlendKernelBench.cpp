// One 1280-pixel row blended by each blend pair's row kernel of each kernel set, plain and modulated.
#include "platform/gpu/Kernels.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gpu {
namespace {

constexpr int kWidth = 1280;

const char* FactorName(std::uint32_t factor) {
    static const char* const kNames[] = {
        "",          "Zero",         "One",       "SrcColor",    "InvSrcColor", "SrcAlpha", "InvSrcAlpha",
        "DestAlpha", "InvDestAlpha", "DestColor", "InvDestColor"};
    return factor < std::size(kNames) ? kNames[factor] : "?";
}

void KernelBlend(benchmark::State& state, const Kernels* kernels, std::size_t pair, std::uint32_t color) {
    if (kernels == nullptr) {
        state.SkipWithError("not on this processor");
        return;
    }
    std::vector<std::uint32_t> source(kWidth), destination(kWidth);
    std::uint32_t seed = 1;
    for (int i = 0; i < kWidth; ++i) {
        seed = seed * 1664525 + 1013904223;
        source[static_cast<std::size_t>(i)] = seed;
        destination[static_cast<std::size_t>(i)] = seed >> 7;
    }
    for (auto _ : state) {
        kernels->blend[pair](destination.data(), source.data(), kWidth, color, 0xFF000000u);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth);
}

const bool g_Registered = [] {
    const Kernels* sets[] = {&ScalarKernels(), Sse2Kernels(), Avx2Kernels()};
    const char* setNames[] = {"scalar", "sse2", "avx2"};
    for (std::size_t pair = 0; pair < kKernelBlendPairCount; ++pair) {
        for (std::size_t set = 0; set < std::size(sets); ++set) {
            for (std::uint32_t color : {0xFFFFFFFFu, 0xC080FF40u}) {
                const std::string name = std::string("KernelBlend/") +
                                         FactorName(kKernelBlendPairs[pair].source) + "," +
                                         FactorName(kKernelBlendPairs[pair].destination) + "/" +
                                         setNames[set] + (color == 0xFFFFFFFFu ? "" : "/modulated");
                benchmark::RegisterBenchmark(name.c_str(),
                                             [kernels = sets[set], pair, color](benchmark::State& state) {
                                                 KernelBlend(state, kernels, pair, color);
                                             });
            }
        }
    }
    return true;
}();

} // namespace
} // namespace Platform::Gpu
