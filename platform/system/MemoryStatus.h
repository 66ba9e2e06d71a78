// How much memory the machine and the process's address space have, and how much of each is free.
#pragma once

#include <cstdint>

namespace Platform::System {

struct MemoryStatus {
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
    uint64_t totalVirtual = 0;
    uint64_t availableVirtual = 0;
};

// Physical memory from the kernel; the address space is the process's limit (or the user half of a 48-bit
// space when unlimited) less what the process has mapped. Fields that cannot be read stay 0.
MemoryStatus GetMemoryStatus();

} // namespace Platform::System
