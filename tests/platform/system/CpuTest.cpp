// Processor identification.
#include "platform/system/Cpu.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Platform::System {
namespace {

#if defined(__x86_64__)
TEST(Cpu, ReportsVendorAndSse2OnX86_64) {
    CpuIdRegisters regs;
    ASSERT_TRUE(CpuId(0, &regs));
    char vendor[13] = {};
    std::memcpy(vendor, &regs.ebx, 4);
    std::memcpy(vendor + 4, &regs.edx, 4);
    std::memcpy(vendor + 8, &regs.ecx, 4);
    EXPECT_GT(std::strlen(vendor), 0u);

    ASSERT_TRUE(CpuId(1, &regs));
    EXPECT_TRUE(regs.edx & (1u << 26)); // every x86-64 processor has SSE2
    EXPECT_NE(ReadTimeStampCounter(), 0u);
}
#endif

} // namespace
} // namespace Platform::System
