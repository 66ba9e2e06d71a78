// Memory figures from sysinfo, the address-space limit and /proc/self/status.
#include "platform/system/MemoryStatus.h"

#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/sysinfo.h>

namespace Platform::System {

namespace {

// VmSize of the process in bytes, 0 when it cannot be read.
uint64_t MappedBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

} // namespace

MemoryStatus GetMemoryStatus() {
    MemoryStatus status;
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        status.totalPhysical = static_cast<uint64_t>(info.totalram) * info.mem_unit;
        status.availablePhysical = (static_cast<uint64_t>(info.freeram) + info.bufferram) * info.mem_unit;
    }
    rlimit limit{};
    status.totalVirtual = uint64_t{1} << 47;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        status.totalVirtual = limit.rlim_cur;
    }
    const uint64_t mapped = MappedBytes();
    status.availableVirtual = status.totalVirtual > mapped ? status.totalVirtual - mapped : 0;
    return status;
}

} // namespace Platform::System
