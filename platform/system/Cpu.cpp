// Processor identification on x86 through the compiler's cpuid intrinsics; zeros elsewhere.
#include "platform/system/Cpu.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define CORVEL_X86 1
#endif

namespace Platform::System {

bool CpuId(uint32_t leaf, CpuIdRegisters* out) {
    *out = {};
#ifdef CORVEL_X86
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(leaf, &a, &b, &c, &d) == 0) {
        return false;
    }
    *out = {a, b, c, d};
    return true;
#else
    (void)leaf;
    return false;
#endif
}

uint64_t ReadTimeStampCounter() {
#ifdef CORVEL_X86
    return __rdtsc();
#else
    return 0;
#endif
}

bool HasAvx2() {
#ifdef CORVEL_X86
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool HasSsse3() {
#ifdef CORVEL_X86
    return __builtin_cpu_supports("ssse3");
#else
    return false;
#endif
}

} // namespace Platform::System
