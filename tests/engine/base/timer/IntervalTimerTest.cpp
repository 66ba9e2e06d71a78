// The interval timer thread on a clock the test drives.
#include "engine/base/timer/IntervalTimer.h"

#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

namespace QuonGameSDK4th::Base::Timer {
namespace {

class CCounter {
public:
    void Tick() { m_Calls.fetch_add(1); }
    std::atomic<int> m_Calls{0};
};

Template::function_callback* TickOf(CCounter* counter) {
    return new Template::function_callback_vm0<CCounter>(counter, &CCounter::Tick);
}

// The timer thread polls in real time; give it a generous while to see the manual clock.
bool Eventually(const std::atomic<int>& value, int expected) {
    for (int i = 0; i < 5000 && value.load() != expected; ++i) {
        ::usleep(1000);
    }
    return value.load() == expected;
}

void LetTheThreadPoll() {
    ::usleep(120000);
}

TEST(IntervalTimer, CallsCountTimesThenDropsTheEntry) {
    CorvelTest::ManualClock clock;
    CIntervalTimer timer;
    CCounter counter;
    const int32_t id = timer.Add(TickOf(&counter), 0, 15, 3);
    EXPECT_EQ(id, 2); // the counter is advanced before its first use
    EXPECT_TRUE(Eventually(counter.m_Calls, 1));
    LetTheThreadPoll();
    EXPECT_EQ(counter.m_Calls, 1); // the interval has not passed on the test's clock
    clock.Advance(15);
    EXPECT_TRUE(Eventually(counter.m_Calls, 2));
    clock.Advance(15);
    EXPECT_TRUE(Eventually(counter.m_Calls, 3));
    timer.WaitRemoved(id);
    clock.Advance(100);
    LetTheThreadPoll();
    EXPECT_EQ(counter.m_Calls, 3);
}

TEST(IntervalTimer, PauseShiftsTheNextCallByThePausedTime) {
    CorvelTest::ManualClock clock;
    CIntervalTimer timer;
    CCounter counter;
    const int32_t id = timer.Add(TickOf(&counter), 100, 100, 0);
    timer.Pause(id);
    clock.Advance(100);
    LetTheThreadPoll();
    timer.Resume(id);
    clock.Advance(99);
    LetTheThreadPoll();
    EXPECT_EQ(counter.m_Calls, 0);
    clock.Advance(1);
    EXPECT_TRUE(Eventually(counter.m_Calls, 1));
}

TEST(IntervalTimer, RefusesANullCallbackAndIgnoresUnknownIds) {
    CIntervalTimer timer;
    EXPECT_EQ(timer.Add(nullptr, 0, 10, 1), 0);
    timer.Remove(12345);
    timer.Pause(12345);
    timer.Resume(12345);
    timer.WaitRemoved(12345);
    EXPECT_TRUE(timer.IsRunning());
}

// Removes its own entry from inside the callback.
class CSelfRemover {
public:
    void Tick() {
        m_Calls.fetch_add(1);
        m_Timer->Remove(m_Id);
    }
    CIntervalTimer* m_Timer = nullptr;
    int32_t m_Id = 0;
    std::atomic<int> m_Calls{0};
};

TEST(IntervalTimer, CallbackMayRemoveItsOwnEntry) {
    CorvelTest::ManualClock clock;
    CIntervalTimer timer;
    CSelfRemover remover;
    remover.m_Timer = &timer;
    remover.m_Id = timer.Add(new Template::function_callback_vm0<CSelfRemover>(&remover, &CSelfRemover::Tick),
                             1000, 1, 0);
    clock.Advance(1000);
    timer.WaitRemoved(remover.m_Id);
    EXPECT_EQ(remover.m_Calls, 1);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Timer
