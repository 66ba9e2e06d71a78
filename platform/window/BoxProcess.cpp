// Box processes that die with the program, on prctl and pthread_atfork.
#include "platform/window/BoxProcess.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Platform::Window {
namespace {

constexpr int kSlots = 4;
constexpr pid_t kReserved = -1;

// Shared with the forked processes, which say who they are through it and read whether the program ends.
struct SharedState {
    std::atomic<pid_t> children[kSlots];
    std::atomic<bool> ending;
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

SharedState* g_Shared = nullptr;
pid_t g_SharedOwner = 0;
std::mutex g_SharedLock;
// The forking thread's slot and the process its children are to be forked from.
thread_local int t_Slot = -1;
thread_local pid_t t_Parent = 0;

void OnForkedChild() {
    if (t_Parent == 0) {
        return;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Gone before the request took, the parent would never send it.
    if (getppid() != t_Parent) {
        _exit(1);
    }
    if (t_Slot >= 0) {
        g_Shared->children[t_Slot].store(getpid());
    }
    // Read after the slot is written: an end that came first is seen here, one that comes later finds the
    // slot.
    if (g_Shared->ending.load()) {
        _exit(1);
    }
}

// The page of this process. A process forked from it that shows boxes of its own (not a box's process) maps a
// page of its own, so that its end is not its parent's.
SharedState* Shared() {
    static std::once_flag forkHandler;
    std::call_once(forkHandler, [] { pthread_atfork(nullptr, nullptr, &OnForkedChild); });
    std::lock_guard<std::mutex> hold(g_SharedLock);
    if (g_SharedOwner != getpid()) {
        void* page =
            mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        g_Shared = page == MAP_FAILED ? nullptr : new (page) SharedState{};
        g_SharedOwner = getpid();
    }
    return g_Shared;
}

} // namespace

CBoxProcessScope::CBoxProcessScope() {
    SharedState* shared = Shared();
    if (!shared) {
        return;
    }
    for (int i = 0; i < kSlots; ++i) {
        pid_t free = 0;
        if (shared->children[i].compare_exchange_strong(free, kReserved)) {
            m_Slot = i;
            break;
        }
    }
    t_Slot = m_Slot;
    t_Parent = getpid();
}

CBoxProcessScope::~CBoxProcessScope() {
    t_Parent = 0;
    t_Slot = -1;
    if (m_Slot >= 0) {
        g_Shared->children[m_Slot].store(0);
    }
}

bool CBoxProcessScope::Ended() const {
    return g_Shared && g_Shared->ending.load();
}

void EndBoxProcesses() {
    SharedState* shared = Shared();
    if (!shared) {
        return;
    }
    shared->ending.store(true);
    for (std::atomic<pid_t>& child : shared->children) {
        const pid_t pid = child.load();
        if (pid > 0) {
            kill(pid, SIGKILL);
        }
    }
}

} // namespace Platform::Window
