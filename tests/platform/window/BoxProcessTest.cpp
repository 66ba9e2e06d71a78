// Box processes die with the thread that forked them, and with the program's end.
#include "platform/window/BoxProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Platform::Window {
namespace {

// A forked process that says by its exit code whether it is to die with its parent, or, once running, waits
// to be killed.
pid_t ForkChild(bool waitForKill) {
    int running[2];
    if (pipe(running) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        int deathSignal = 0;
        prctl(PR_GET_PDEATHSIG, &deathSignal);
        if (waitForKill) {
            [[maybe_unused]] const ssize_t written = write(running[1], "r", 1);
            pause();
        }
        _exit(deathSignal);
    }
    close(running[1]);
    char word = 0;
    if (waitForKill && child > 0) {
        [[maybe_unused]] const ssize_t got = read(running[0], &word, 1);
    }
    close(running[0]);
    return child;
}

int StatusOf(pid_t child) {
    int status = 0;
    return waitpid(child, &status, 0) == child ? status : -1;
}

TEST(BoxProcess, OnlyAProcessForkedInAScopeAsksToDieWithItsParent) {
    for (const bool inScope : {true, false}) {
        SCOPED_TRACE(inScope);
        pid_t child = -1;
        if (inScope) {
            const CBoxProcessScope scope;
            child = ForkChild(false);
        } else {
            child = ForkChild(false);
        }
        const int status = StatusOf(child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), inScope ? SIGKILL : 0);
    }
}

TEST(BoxProcess, TheBoxDiesWhenTheThreadThatShowsItEnds) {
    pid_t child = -1;
    std::thread shower([&] {
        const CBoxProcessScope scope;
        child = ForkChild(true);
    });
    shower.join();
    const int status = StatusOf(child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

// Exit codes of the child that tell which expectation failed.
void EndKillsTheOpenBoxAndEndsTheNextAtOnce() {
    const CBoxProcessScope scope;
    if (scope.Ended()) {
        _exit(2);
    }
    const pid_t open = ForkChild(true);
    EndBoxProcesses();
    const int status = StatusOf(open);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        _exit(3);
    }
    if (!scope.Ended()) {
        _exit(4);
    }
    const int next = StatusOf(ForkChild(true));
    _exit(WIFEXITED(next) && WEXITSTATUS(next) == 1 ? 0 : 5);
}

TEST(BoxProcessDeathTest, EndKillsTheOpenBoxAndEndsTheNextAtOnce) {
    EXPECT_EXIT(EndKillsTheOpenBoxAndEndsTheNextAtOnce(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Platform::Window
