// The registry that stops and joins every engine thread.
#include "engine/base/thread/ThreadManager.h"

#include "engine/base/thread/Thread.h"
#include "platform/system/ThreadInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace QuonGameSDK4th::Base::Thread {
namespace {

class CWorker : public CThread {
public:
    ~CWorker() override { Stop(); }
    void ThreadProc() override {
        while (IsRunning()) {
            Sleep(1000);
        }
    }
};

// Three workers, the one StopAll of the process, then WaitAll and a second StopAll; 0 when all went as it
// should.
int StopAllScenario() {
    CWorker a, b, c;
    const bool started = a.Start(0) && b.Start(0) && c.Start(0);
    CThreadManager* manager = CThreadManager::GetInstance();
    const bool stopped = manager->StopAll();
    const bool ended = !a.IsRunning() && !b.IsRunning() && !c.IsRunning();
    manager->WaitAll(); // nothing left registered
    const bool once = !manager->StopAll();
    return started && stopped && ended && once ? 0 : 1;
}

// The process-wide registry can stop only once, so this runs in a fresh process of its own.
TEST(ThreadManager, StopAllEndsEveryThreadOnceAndWaitAllReturns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(StopAllScenario()), ::testing::ExitedWithCode(0), "");
}

// A registered stand-in whose end the test controls.
class CFakeThread : public IThread {
public:
    explicit CFakeThread(int32_t id) : m_Id(id) {}
    void ThreadProc() override {}
    bool Start(int) override { return true; }
    void Stop() override {}
    void RequestStop() override { m_StopRequests.fetch_add(1); }
    int Suspend() override { return 0; }
    int Resume() override { return 0; }
    bool IsRunning() override { return m_StopRequests == 0; }
    int GetPriority() override { return 0; }
    bool SetPriority(int) override { return true; }
    int32_t GetThreadId() override { return m_Id; }
    void Sleep(uint32_t) override {}
    std::atomic<int> m_StopRequests{0};
    int32_t m_Id;
};

TEST(ThreadManager, StopAllWaitsUntilEachThreadHasRemovedItself) {
    CThreadManager manager;
    CFakeThread slow(-10);
    manager.AddThread(&slow);
    std::thread ender([&] {
        while (slow.m_StopRequests == 0) {
            std::this_thread::yield();
        }
        manager.RemoveThread(&slow);
    });
    EXPECT_TRUE(manager.StopAll());
    ender.join();
    EXPECT_GE(slow.m_StopRequests, 1);
}

TEST(ThreadManager, StopAllByTheLastRegisteredThreadDoesNotWaitForItself) {
    CThreadManager manager;
    CFakeThread self(static_cast<int32_t>(Platform::System::GetCurrentThreadId()));
    manager.AddThread(&self);
    EXPECT_TRUE(manager.StopAll());
    EXPECT_EQ(self.m_StopRequests, 0);
    manager.RemoveThread(&self);
    manager.RemoveThread(&self); // absent: nothing happens
    manager.WaitAll();
}

} // namespace
} // namespace QuonGameSDK4th::Base::Thread
