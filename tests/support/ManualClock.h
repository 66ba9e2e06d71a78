// A clock that only moves when the test moves it; sleeping advances it.
#pragma once

#include "platform/system/Clock.h"

#include <atomic>

namespace CorvelTest {

class ManualClock : public Platform::System::IClockSource {
public:
    explicit ManualClock(uint32_t start = 1000) : m_Now(start) { Platform::System::SetClockSource(this); }
    ~ManualClock() override { Platform::System::SetClockSource(nullptr); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    uint32_t Now() override { return m_Now.load(); }
    void Sleep(uint32_t milliseconds) override {
        m_Slept += milliseconds;
        m_Now += milliseconds;
    }
    void Advance(uint32_t milliseconds) { m_Now += milliseconds; }
    uint32_t Slept() const { return m_Slept.load(); }

private:
    std::atomic<uint32_t> m_Now;
    std::atomic<uint32_t> m_Slept{0};
};

} // namespace CorvelTest
