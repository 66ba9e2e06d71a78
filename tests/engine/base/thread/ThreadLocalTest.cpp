// Values per thread and their registry.
#include "engine/base/thread/ThreadLocal.h"

#include <gtest/gtest.h>

#include <thread>

namespace QuonGameSDK4th::Base::Thread {
namespace {

TEST(ThreadLocal, EachThreadSeesItsOwnValue) {
    ThreadLocal<int> local;
    EXPECT_EQ(local.Get(), nullptr);
    local.Set(1);
    local.Set(2);
    int seenByOther = -1;
    std::thread other([&] {
        seenByOther = local.Get() ? *local.Get() : 0;
        local.Set(7);
        local.RemoveCurrent();
        if (local.Get()) {
            seenByOther = 99;
        }
    });
    other.join();
    EXPECT_EQ(seenByOther, 0);
    ASSERT_NE(local.Get(), nullptr);
    EXPECT_EQ(*local.Get(), 2);
    local.Clear();
    EXPECT_EQ(local.Get(), nullptr);
}

// Counts the detach calls it receives.
class CProbe : public ThreadLocalBase {
public:
    void RemoveCurrent() override {}
    void Clear() override {}
    void SetDetached(bool detached) override { m_Detached = detached; }
    bool m_Detached = false;
};

TEST(ThreadLocal, DetachAllReachesEveryRegisteredValue) {
    CProbe probe;
    ThreadLocalManager* manager = ThreadLocalManager::GetInstance();
    manager->Add(&probe);
    manager->DetachAll();
    EXPECT_TRUE(probe.m_Detached);
    manager->Remove(&probe);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Thread
