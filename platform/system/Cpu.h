// Processor identification: the CPUID instruction and the time-stamp counter.
#pragma once

#include <cstdint>

namespace Platform::System {

struct CpuIdRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// Runs CPUID for a leaf (sub-leaf 0); false, with zeros, on processors without it or above the top leaf.
bool CpuId(uint32_t leaf, CpuIdRegisters* out);

// The time-stamp counter, 0 where the processor has none.
uint64_t ReadTimeStampCounter();

// Whether the processor and the system let vector code use AVX2.
bool HasAvx2();

// Whether the processor has SSSE3.
bool HasSsse3();

} // namespace Platform::System
