// Engine threads: start handshake, stop, sleep, callbacks.
#include "engine/base/thread/Thread.h"

#include "engine/base/thread/ThreadManager.h"
#include "platform/system/ThreadInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace QuonGameSDK4th::Base::Thread {
namespace {

// Loops until asked to stop, counting its rounds.
class CLoopThread : public CThread {
public:
    ~CLoopThread() override { Stop(); }
    void ThreadProc() override {
        m_Starts.fetch_add(1);
        while (IsRunning()) {
            m_Rounds.fetch_add(1);
            Sleep(1000);
        }
    }
    std::atomic<int> m_Starts{0};
    std::atomic<int> m_Rounds{0};
};

TEST(Thread, StartsRegisteredAndStopsOnRequest) {
    CLoopThread thread;
    EXPECT_EQ(thread.GetThreadId(), -1);
    ASSERT_TRUE(thread.Start(0));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_GT(thread.GetThreadId(), 0);
    // Stop wakes the body out of its one-second sleep at once and joins it.
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetThreadId(), -1);
    EXPECT_EQ(thread.m_Starts, 1);
}

TEST(Thread, StartOnARunningThreadJoinsItAndStartsAnother) {
    CLoopThread thread;
    ASSERT_TRUE(thread.Start(0));
    const int32_t first = thread.GetThreadId();
    ASSERT_TRUE(thread.Start(kThreadPriorityLowest));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_NE(thread.GetThreadId(), first);
    EXPECT_EQ(thread.GetPriority(), kThreadPriorityLowest);
    thread.Stop();
    EXPECT_EQ(thread.m_Starts, 2);
}

TEST(Thread, StopOfANeverStartedThreadOnlyRequests) {
    CThread thread;
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetPriority(), 0);
    EXPECT_FALSE(thread.SetPriority(kThreadPriorityHighest));
    EXPECT_EQ(thread.Suspend(), 0);
}

// Calls Stop from its own body, then records whether it is still attached.
class CSelfStoppingThread : public CThread {
public:
    ~CSelfStoppingThread() override { Stop(); }
    void ThreadProc() override {
        Stop();
        m_IdAfterStop = GetThreadId();
        Sleep(5000); // returns at once: the stop was requested
        m_Done.Set();
    }
    std::atomic<int32_t> m_IdAfterStop{0};
    CEventManual m_Done;
};

TEST(Thread, StopFromItsOwnBodyDoesNotJoin) {
    CSelfStoppingThread thread;
    ASSERT_TRUE(thread.Start(0));
    const int32_t id = thread.GetThreadId();
    ASSERT_EQ(thread.m_Done.Wait(10000), kWaitObject0);
    EXPECT_EQ(thread.m_IdAfterStop, id);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, SleepFromAnotherThreadReturnsAtOnce) {
    CLoopThread thread;
    thread.Sleep(1000000); // not this thread: no wait
    thread.Sleep(0);
    SUCCEED();
}

class CCounting {
public:
    void Run() { m_Calls.fetch_add(1); }
    std::atomic<int> m_Calls{0};
};

TEST(Thread, StartCallbackRunsTheCallbackInsteadOfTheBody) {
    CCounting counting;
    CLoopThread thread;
    ASSERT_TRUE(
        thread.StartCallback(new Template::function_callback_vm0<CCounting>(&counting, &CCounting::Run), 0));
    thread.Stop();
    EXPECT_EQ(counting.m_Calls, 1);
    EXPECT_EQ(thread.m_Starts, 0);
}

TEST(Thread, FailedStartLeavesTheThreadNotRunning) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Every new thread now asks for a stack the machine cannot give.
        pthread_attr_t huge;
        ::pthread_attr_init(&huge);
        ::pthread_attr_setstacksize(&huge, size_t{1} << 44);
        ::pthread_setattr_default_np(&huge);
        CLoopThread thread;
        const bool started = thread.Start(0);
        ::_exit(!started && !thread.IsRunning() && thread.GetThreadId() == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Thread
