// Millisecond clocks and sleep over the monotonic POSIX clock.
#include "platform/system/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace Platform::System {
namespace {

std::atomic<IClockSource*> g_ClockSource{nullptr};
std::atomic<bool> g_SeedOverridden{false};
std::atomic<uint32_t> g_Seed{0};

uint32_t SystemNow() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace

uint32_t TimeGetTime() {
    IClockSource* source = g_ClockSource.load();
    return source ? source->Now() : SystemNow();
}

uint32_t GetTickCount() {
    return TimeGetTime();
}

void Sleep(uint32_t milliseconds) {
    if (IClockSource* source = g_ClockSource.load()) {
        source->Sleep(milliseconds);
        return;
    }
    SleepSystem(milliseconds);
}

void SleepSystem(uint32_t milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetClockSource(IClockSource* source) {
    g_ClockSource.store(source);
}

uint32_t GetClockSeed() {
    return g_SeedOverridden.load() ? g_Seed.load() : TimeGetTime();
}

void SetClockSeedOverride(std::optional<uint32_t> seed) {
    g_Seed.store(seed.value_or(0));
    g_SeedOverridden.store(seed.has_value());
}

} // namespace Platform::System
