// The clock seam and the seed of clock-seeded generators.
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

namespace Platform::System {
namespace {

class ManualClock : public IClockSource {
public:
    uint32_t Now() override { return m_Now; }
    void Sleep(uint32_t milliseconds) override { m_Now += milliseconds; }
    uint32_t m_Now = 1000;
};

TEST(Clock, InstalledSourceReplacesClockAndSleep) {
    ManualClock manual;
    SetClockSource(&manual);
    EXPECT_EQ(TimeGetTime(), 1000u);
    Sleep(16);
    EXPECT_EQ(TimeGetTime(), 1016u);
    EXPECT_EQ(GetTickCount(), 1016u);
    SetClockSource(nullptr);
    EXPECT_NE(TimeGetTime(), 1016u);
}

TEST(Clock, SystemClockAdvancesAcrossSleep) {
    const uint32_t before = TimeGetTime();
    Sleep(5);
    EXPECT_GE(TimeGetTime() - before, 5u);
}

TEST(Clock, SeedFollowsTheClockUnlessFixed) {
    ManualClock manual;
    SetClockSource(&manual);
    EXPECT_EQ(GetClockSeed(), 1000u);
    SetClockSeedOverride(4357u);
    EXPECT_EQ(GetClockSeed(), 4357u);
    SetClockSeedOverride(std::nullopt);
    EXPECT_EQ(GetClockSeed(), 1000u);
    SetClockSource(nullptr);
}

} // namespace
} // namespace Platform::System
