// Per-thread COM initialisation: counts only.
#include "platform/system/Com.h"

#include <atomic>

namespace Platform::System {
namespace {

std::atomic<int> g_Failures{0};
std::atomic<int> g_Balance{0};

} // namespace

bool CoInitialize() {
    int failures = g_Failures.load();
    while (failures > 0) {
        if (g_Failures.compare_exchange_weak(failures, failures - 1)) {
            return false;
        }
    }
    ++g_Balance;
    return true;
}

void CoUninitialize() {
    --g_Balance;
}

void FailCoInitialize(int count) {
    g_Failures.store(count);
}

int GetCoInitializeBalance() {
    return g_Balance.load();
}

} // namespace Platform::System
