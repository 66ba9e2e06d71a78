// The per-thread COM count over a thread-local value.
#include "engine/base/thread/ComInitialize.h"

#include "engine/base/thread/CriticalSection.h"
#include "engine/base/thread/ThreadLocal.h"
#include "platform/system/Com.h"

namespace QuonGameSDK4th::Base::Thread {
namespace {

// Built on first use and never destroyed: threads may release their count while the process exits.
struct ComInitCount {
    ThreadLocal<int> counts;
    CCriticalSection section;
};

ComInitCount& Counts() {
    static ComInitCount* counts = new ComInitCount;
    return *counts;
}

} // namespace

bool CoInitializeThread() {
    ComInitCount& com = Counts();
    CCriticalLock lock(&com.section);
    if (com.counts.Get() == nullptr) {
        com.counts.Set(0);
    }
    const int count = *com.counts.Get();
    if (count != 0 || Platform::System::CoInitialize()) {
        com.counts.Set(count + 1);
        return true;
    }
    com.counts.RemoveCurrent();
    return false;
}

void CoUninitializeThread() {
    ComInitCount& com = Counts();
    CCriticalLock lock(&com.section);
    int* count = com.counts.Get();
    if (count == nullptr) {
        return;
    }
    const int left = *count - 1;
    com.counts.Set(left);
    if (left == 0) {
        Platform::System::CoUninitialize();
        com.counts.RemoveCurrent();
    }
}

} // namespace QuonGameSDK4th::Base::Thread
