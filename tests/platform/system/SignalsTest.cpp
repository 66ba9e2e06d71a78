// Signals that ask the program to end become one close request; a second one ends it at once.
#include "platform/system/Signals.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace Platform::System {
namespace {

// Exit codes of the child that tell which expectation failed.
void CloseRequestThenDefaultAction(int number) {
    InstallCloseSignals();
    raise(number);
    if (!TakeCloseSignal()) {
        _exit(2);
    }
    if (TakeCloseSignal()) {
        _exit(3); // taken once only
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        _exit(4);
    }
    close(pipeEnds[0]);
    if (write(pipeEnds[1], "x", 1) != -1 || errno != EPIPE) {
        _exit(5); // a write to a closed pipe reports the error instead of ending the process
    }
    raise(number);
    _exit(6);
}

TEST(SignalsDeathTest, FirstSignalAsksToCloseAndASecondEndsTheProcess) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        EXPECT_EXIT(CloseRequestThenDefaultAction(number), testing::KilledBySignal(number), "");
    }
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
