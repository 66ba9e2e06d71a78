// Close requests from signals, on sigaction.
#include "platform/system/Signals.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace Platform::System {
namespace {

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only lock-free atomics are touched in the handler.
std::atomic<int> g_Received{0};
std::atomic<bool> g_Pending{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

struct sigaction g_Previous[std::size(kCloseSignals) + 1];
bool g_Installed = false;

void OnCloseSignal(int number) {
    if (g_Received.fetch_add(1) > 0) {
        // Asked again while ending: the signal's own action, delivered once this handler returns.
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    g_Pending.store(true);
}

} // namespace

void InstallCloseSignals() {
    if (g_Installed) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = &OnCloseSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) {
        sigaction(kCloseSignals[i], &action, &g_Previous[i]);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &g_Previous[std::size(kCloseSignals)]);
    g_Installed = true;
}

void UninstallCloseSignals() {
    if (!g_Installed) {
        return;
    }
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) {
        sigaction(kCloseSignals[i], &g_Previous[i], nullptr);
    }
    sigaction(SIGPIPE, &g_Previous[std::size(kCloseSignals)], nullptr);
    g_Installed = false;
    g_Received.store(0);
    g_Pending.store(false);
}

bool TakeCloseSignal() {
    return g_Pending.exchange(false);
}

} // namespace Platform::System
