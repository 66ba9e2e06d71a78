// Named mutexes between holders.
#include "engine/base/thread/Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>

namespace QuonGameSDK4th::Base::Thread {
namespace {

TEST(Mutex, SecondCreateReportsAnExistingHolderAndLockWaitsForIt) {
    const std::string name = "corvel-mutex-test-" + std::to_string(::getpid());
    CMutex owner;
    ASSERT_EQ(owner.Create(name), 1);
    CMutex other;
    EXPECT_EQ(other.Create(name), 2);
    other.Close();

    std::atomic<bool> locked{false};
    CMutexSection section;
    std::thread waiter([&] { locked = section.Lock(name); });
    ::usleep(20000);
    EXPECT_FALSE(locked); // still blocked by the owner
    owner.Close();
    waiter.join();
    EXPECT_TRUE(locked);
    section.Unlock();
    EXPECT_EQ(owner.Create(name), 1);
}

TEST(Mutex, UnnamedMutexIsAlwaysCreated) {
    CMutex a, b;
    EXPECT_EQ(a.Create(""), 1);
    EXPECT_EQ(b.Create(""), 1);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Thread
