// Block copy, random numbers and the frame pacer's own cost.
#include "engine/base/allocator/Allocator.h"
#include "engine/base/math/Random.h"
#include "engine/base/timer/FPSTimer.h"
#include "platform/system/Clock.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base;

void FastMemCopyBench(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<char> source(size, 'x'), destination(size);
    for (auto _ : state) {
        Allocator::FastMemCopy(destination.data(), source.data(), size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(FastMemCopyBench)->Arg(1 << 10)->Arg(64 << 10)->Arg(8 << 20);

void MemcpyBench(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<char> source(size, 'x'), destination(size);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(MemcpyBench)->Arg(1 << 10)->Arg(64 << 10)->Arg(8 << 20);

void RandomWords(benchmark::State& state) {
    Math::CRandom random;
    random.SetSeed(4357);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.GenRand());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(RandomWords);

// A clock that never sleeps, so only the pacer's own bookkeeping is measured.
class CFreeClock : public Platform::System::IClockSource {
public:
    uint32_t Now() override { return m_Now; }
    void Sleep(uint32_t milliseconds) override { m_Now += milliseconds; }
    uint32_t m_Now = 1000;
};

void FramePacerPerFrame(benchmark::State& state) {
    CFreeClock clock;
    Platform::System::SetClockSource(&clock);
    {
        Timer::CFPSTimer pacer;
        for (auto _ : state) {
            pacer.Start();
            benchmark::DoNotOptimize(pacer.GetElapsed());
            benchmark::DoNotOptimize(pacer.IsSkip());
            pacer.Wait();
        }
    }
    Platform::System::SetClockSource(nullptr);
}
BENCHMARK(FramePacerPerFrame);

} // namespace
