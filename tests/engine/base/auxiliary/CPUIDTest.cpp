// Processor identification against what the instruction itself reports.
#include "engine/base/auxiliary/CPUID.h"

#include "platform/system/Cpu.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

using Platform::System::CpuId;
using Platform::System::CpuIdRegisters;

TEST(CPUID, FeatureBitsAndStringsComeFromTheirLeaves) {
    const CCPUID* cpu = CCPUID::GetInstance();
    CpuIdRegisters leaf1;
    if (!CpuId(1, &leaf1)) {
        EXPECT_EQ(cpu->GetFeatureBits(), 0u);
        EXPECT_TRUE(cpu->GetVendorString().empty());
        return;
    }
    EXPECT_EQ((cpu->GetFeatureBits() & CCPUID::kSSE2) != 0, (leaf1.edx & (1u << 26)) != 0);
    EXPECT_EQ((cpu->GetFeatureBits() & CCPUID::kMMX) != 0, (leaf1.edx & (1u << 23)) != 0);
    EXPECT_EQ(cpu->GetVendorString().size(), 12u);
    CpuIdRegisters top;
    if (CpuId(0x80000000, &top) && top.eax >= 0x80000004) {
        EXPECT_FALSE(cpu->GetBrandString().empty());
        EXPECT_LE(cpu->GetBrandString().size(), 48u);
        EXPECT_EQ(cpu->GetBrandString().find('\0'), std::string::npos);
    }
}

// The measurement sleeps in real time: a clock a test moves by hand stays where the test put it.
TEST(CPUID, MeasuredClockIsTakenOnceForTheProcessInRealTime) {
    CorvelTest::ManualClock clock;
    EXPECT_GT(CCPUID::GetClockMHz(), 0);
    CCPUID::StartClockMeasurement();
    const int64_t first = CCPUID::GetMeasuredClockMHz();
    EXPECT_GT(first, 0);
    EXPECT_EQ(CCPUID::GetMeasuredClockMHz(), first);
    EXPECT_EQ(clock.Slept(), 0u);
    EXPECT_EQ(clock.Now(), 1000u);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Auxiliary
