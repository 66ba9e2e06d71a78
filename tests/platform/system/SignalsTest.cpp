// Signals that ask the program to end become one close request and wake the watching thread; a process forked
// from the program takes them as usual.
#include "platform/system/Signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform::System {
namespace {

std::atomic<int> g_Wakes{0};
void CountWake() {
    ++g_Wakes;
}

// Exit codes of the child that tell which expectation failed.
void EverySignalAsksToCloseAndWakesTheWatcher(int number) {
    signal(number, SIG_DFL); // a shell may have started this program with SIGINT ignored
    InstallCloseSignals(&CountWake);
    raise(number);
    raise(number); // asked again while ending: the same request, the process lives on
    if (!TakeCloseSignal()) {
        _exit(2);
    }
    if (TakeCloseSignal()) {
        _exit(3); // taken once only
    }
    for (int i = 0; i < 10000 && g_Wakes < 2; ++i) {
        usleep(1000);
    }
    if (g_Wakes != 2) {
        _exit(4);
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        _exit(5);
    }
    close(pipeEnds[0]);
    if (write(pipeEnds[1], "x", 1) != -1 || errno != EPIPE) {
        _exit(6); // a write to a closed pipe reports the error instead of ending the process
    }
    const pid_t child = fork();
    if (child == 0) {
        raise(number);
        _exit(7);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != number) {
        _exit(8); // the forked process ended by the signal's own action
    }
    if (TakeCloseSignal()) {
        _exit(9);
    }
    UninstallCloseSignals();
    _exit(0);
}

TEST(SignalsDeathTest, EverySignalAsksToCloseAndWakesTheWatcher) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        EXPECT_EXIT(EverySignalAsksToCloseAndWakesTheWatcher(number), testing::ExitedWithCode(0), "");
    }
}

TEST(SignalsDeathTest, AProgramThatNeverUninstallsStillEndsNormally) {
    EXPECT_EXIT(
        {
            InstallCloseSignals();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Signals, UninstallPutsBackWhatWasThereAndForgetsTheRequest) {
    struct sigaction before {};
    sigaction(SIGHUP, nullptr, &before);
    InstallCloseSignals();
    raise(SIGHUP);
    UninstallCloseSignals();
    EXPECT_FALSE(TakeCloseSignal());
    struct sigaction after {};
    sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    sigaction(SIGPIPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

} // namespace
} // namespace Platform::System
