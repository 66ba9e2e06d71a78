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

TEST(CPUID, ClockIsTheTicksOfATenthOfASecond) {
    CorvelTest::ManualClock clock;
    CCPUID::GetClockMHz();
    EXPECT_EQ(clock.Slept(), 100u);
}

TEST(CPUID, MeasuredClockIsTakenOnceForTheProcess) {
    CorvelTest::ManualClock clock;
    CCPUID::StartClockMeasurement();
    const int64_t first = CCPUID::GetMeasuredClockMHz();
    EXPECT_EQ(CCPUID::GetMeasuredClockMHz(), first);
    EXPECT_LE(clock.Slept(), 100u);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Auxiliary
