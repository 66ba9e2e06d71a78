// Close requests from signals, on sigaction and a self-pipe.
#include "platform/system/Signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace Platform::System {
namespace {

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char kWakeForSignal = 's';
constexpr char kWakeToEnd = 'e';

// The handler only stores a lock-free flag and writes to a pipe that never blocks it.
std::atomic<bool> g_Pending{false};
static_assert(std::atomic<bool>::is_always_lock_free);
int g_Wake[2] = {-1, -1};

struct sigaction g_Previous[std::size(kCloseSignals) + 1];
bool g_Installed = false;

// A program that never uninstalls still ends its thread on the way out, instead of aborting there.
struct CWatchThread {
    ~CWatchThread() { UninstallCloseSignals(); }
    std::thread m_Thread;
} g_Watch;

void OnCloseSignal(int) {
    const int saved = errno;
    g_Pending.store(true);
    const char wake = kWakeForSignal;
    [[maybe_unused]] const ssize_t written = write(g_Wake[1], &wake, 1);
    errno = saved;
}

void Watch(void (*onSignal)()) {
    char wake = 0;
    for (;;) {
        const ssize_t got = read(g_Wake[0], &wake, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || wake == kWakeToEnd) {
            return;
        }
        if (onSignal) {
            onSignal();
        }
    }
}

void PutBackActions() {
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) {
        sigaction(kCloseSignals[i], &g_Previous[i], nullptr);
    }
    sigaction(SIGPIPE, &g_Previous[std::size(kCloseSignals)], nullptr);
}

// A forked process (a box shown apart, a program started) is not this program: a signal ends it as usual
// instead of waking this program's thread through the pipe it shares.
void OnForkedChild() {
    if (g_Installed) {
        PutBackActions();
    }
}

} // namespace

void InstallCloseSignals(void (*onSignal)()) {
    if (g_Installed || pipe2(g_Wake, O_CLOEXEC) != 0) {
        return;
    }
    static std::once_flag forkHandler;
    std::call_once(forkHandler, [] { pthread_atfork(nullptr, nullptr, &OnForkedChild); });
    // A full pipe already holds a wake-up: the handler's write may fail, never wait.
    fcntl(g_Wake[1], F_SETFL, O_NONBLOCK);
    g_Watch.m_Thread = std::thread(&Watch, onSignal);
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
    PutBackActions();
    // Blocking again, so the last word reaches the thread behind any wake-ups still queued.
    fcntl(g_Wake[1], F_SETFL, 0);
    const char end = kWakeToEnd;
    [[maybe_unused]] const ssize_t written = write(g_Wake[1], &end, 1);
    g_Watch.m_Thread.join();
    close(g_Wake[0]);
    close(g_Wake[1]);
    g_Wake[0] = g_Wake[1] = -1;
    g_Installed = false;
    g_Pending.store(false);
}

bool TakeCloseSignal() {
    return g_Pending.exchange(false);
}

} // namespace Platform::System
