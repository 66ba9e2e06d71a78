// Thread identity and scheduling priority through Linux thread ids and nice values.
#include "platform/system/ThreadInfo.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform::System {
namespace {

int NiceOf(int priority) {
    if (priority <= -15) {
        return 19;
    }
    if (priority >= 15) {
        return -20;
    }
    // -2..2 span nice 10..-10.
    const int clamped = priority < -2 ? -2 : (priority > 2 ? 2 : priority);
    return -5 * clamped;
}

} // namespace

uint32_t GetCurrentThreadId() {
    // Asked on every lock; the system call is made once per thread.
    thread_local const auto id = static_cast<uint32_t>(::syscall(SYS_gettid));
    return id;
}

void ApplyThreadPriority(uint32_t threadId, int priority) {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), NiceOf(priority));
}

} // namespace Platform::System
