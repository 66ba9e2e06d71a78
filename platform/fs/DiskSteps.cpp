// The hook the disk steps ask.
#include "platform/fs/DiskSteps.h"

#include <atomic>
#include <cerrno>

namespace Platform::Fs {
namespace {

std::atomic<DiskStepHook> g_Hook{nullptr};

} // namespace

void SetDiskStepHook(DiskStepHook hook) {
    g_Hook.store(hook);
}

bool MayTakeStep(DiskStep step) {
    const DiskStepHook hook = g_Hook.load(std::memory_order_relaxed);
    if (hook == nullptr || hook(step)) {
        return true;
    }
    errno = EIO;
    return false;
}

} // namespace Platform::Fs
