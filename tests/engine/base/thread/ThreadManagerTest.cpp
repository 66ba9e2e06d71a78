// The registry that stops and joins every engine thread.
#include "engine/base/thread/ThreadManager.h"

#include "engine/base/thread/Thread.h"
#include "platform/system/ThreadInfo.h"

#include <gtest/gtest.h>

#include <atomic>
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

// The process-wide registry can stop only once, so this is the one test that uses it.
TEST(ThreadManager, StopAllEndsEveryThreadOnceAndWaitAllReturns) {
    CWorker a, b, c;
    ASSERT_TRUE(a.Start(0));
    ASSERT_TRUE(b.Start(0));
    ASSERT_TRUE(c.Start(0));
    CThreadManager* manager = CThreadManager::GetInstance();
    EXPECT_TRUE(manager->StopAll());
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    manager->WaitAll(); // nothing left registered
    EXPECT_FALSE(manager->StopAll());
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
