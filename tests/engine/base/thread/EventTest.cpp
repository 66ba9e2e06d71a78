// Auto-reset and manual-reset events.
#include "engine/base/thread/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace QuonGameSDK4th::Base::Thread {
namespace {

TEST(Event, AutoResetReleasesOneWaitButKeepsItsFlag) {
    CEvent event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_EQ(event.Wait(0), kWaitTimeout);
    event.Set();
    EXPECT_EQ(event.Wait(0), kWaitObject0);
    EXPECT_EQ(event.Wait(10), kWaitTimeout); // consumed
    EXPECT_TRUE(event.IsSet());              // the flag follows Set and Reset only
    event.Reset();
    EXPECT_FALSE(event.IsSet());
}

TEST(Event, ManualResetReleasesEveryWaiterUntilReset) {
    CEventManual event;
    std::atomic<int> released{0};
    std::thread a([&] { released += event.Wait(kInfinite) == kWaitObject0; });
    std::thread b([&] { released += event.Wait(kInfinite) == kWaitObject0; });
    event.Set();
    a.join();
    b.join();
    EXPECT_EQ(released, 2);
    EXPECT_EQ(event.Wait(0), kWaitObject0);
    event.Reset();
    EXPECT_EQ(event.Wait(0), kWaitTimeout);
}

TEST(Event, ClosedEventFailsAndCreateMakesItUnsignalled) {
    CEvent event;
    event.Set();
    event.Close();
    EXPECT_EQ(event.Wait(0), kWaitFailed);
    EXPECT_EQ(event.GetHandle(), nullptr);
    EXPECT_TRUE(event.Create());
    EXPECT_EQ(event.Wait(0), kWaitTimeout);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Thread
