// Millisecond clocks and sleep, behind a seam that tests drive, and the seed of clock-seeded generators.
#pragma once

#include <cstdint>
#include <optional>

namespace Platform::System {

// A clock and sleep that stand in for the system's while installed (tests advance time by hand).
class IClockSource {
public:
    virtual ~IClockSource() = default;
    virtual uint32_t Now() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// Milliseconds of a monotonic clock; wraps modulo 2^32.
uint32_t TimeGetTime();
// The coarse tick count; the same clock here.
uint32_t GetTickCount();
// Sleeps at least the given milliseconds; 0 yields the processor.
void Sleep(uint32_t milliseconds);
// Sleeps on the system's clock whatever source is installed: for measuring the hardware against real time.
void SleepSystem(uint32_t milliseconds);

// Installs a clock source (null restores the system clock). Not owned.
void SetClockSource(IClockSource* source);

// The seed every clock-seeded random generator takes: the millisecond clock, unless a test fixed it.
uint32_t GetClockSeed();
void SetClockSeedOverride(std::optional<uint32_t> seed);

} // namespace Platform::System
