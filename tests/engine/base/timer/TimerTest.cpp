// Stopwatches and the frame pacer on a clock the test drives.
#include "engine/base/timer/Timer.h"
#include "engine/base/timer/FPSTimer.h"

#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::Base::Timer {
namespace {

TEST(Timer, StopwatchPausesResumesAndSurvivesTheClockWrap) {
    CorvelTest::ManualClock clock(0xFFFFFFF0u);
    CTimer timer;
    timer.Start();
    clock.Advance(0x20); // wraps past zero
    EXPECT_EQ(timer.GetTime(), 0x20);
    timer.Pause();
    clock.Advance(100);
    EXPECT_EQ(timer.GetTime(), 0x20);
    EXPECT_EQ(timer.GetTime(), 0x20);
    timer.Stop(); // already stopped: unchanged
    EXPECT_EQ(timer.GetTime(), 0x20);
    timer.Resume();
    clock.Advance(10);
    EXPECT_EQ(timer.GetTime(), 0x2A);
    timer.SetTime(500);
    clock.Advance(5);
    EXPECT_EQ(timer.GetTime(), 505);
    timer.Clear();
    clock.Advance(5);
    EXPECT_EQ(timer.GetTime(), 0);
}

// Runs frames that take no time of their own; returns the clock's total advance.
uint32_t RunFrames(CFPSTimer& pacer, CorvelTest::ManualClock& clock, int frames) {
    const uint32_t start = clock.Now();
    for (int i = 0; i < frames; ++i) {
        pacer.Start();
        pacer.Wait();
    }
    return clock.Now() - start;
}

TEST(FPSTimer, SixtyFramesTakeNineHundredNinetyNineMilliseconds) {
    CorvelTest::ManualClock clock;
    CFPSTimer pacer;
    EXPECT_EQ(RunFrames(pacer, clock, 1), 16u);
    EXPECT_EQ(RunFrames(pacer, clock, 1), 17u);
    pacer.Reset();
    EXPECT_EQ(RunFrames(pacer, clock, 60), 999u);
    pacer.Reset();
    EXPECT_EQ(RunFrames(pacer, clock, 120), 1999u);
}

TEST(FPSTimer, LateFramesSkipDrawingAndLongDelaysAreForgotten) {
    CorvelTest::ManualClock clock;
    CFPSTimer pacer;
    clock.Advance(60 + 16); // 60 ms late
    pacer.Wait();
    EXPECT_TRUE(pacer.IsSkip());

    pacer.Reset();
    clock.Advance(300 + 16); // beyond 250 ms: forgotten
    pacer.Wait();
    EXPECT_FALSE(pacer.IsSkip());
    const uint32_t before = clock.Now();
    pacer.Wait(); // the next frame is due one period later
    EXPECT_EQ(clock.Now() - before, 17u);
}

TEST(FPSTimer, ZeroFpsKeepsThePeriodAndLongFramesResetThePacing) {
    CorvelTest::ManualClock clock;
    CFPSTimer pacer;
    pacer.SetFPS(0);
    EXPECT_EQ(RunFrames(pacer, clock, 60), 999u);

    pacer.SetFPS(30);
    EXPECT_EQ(pacer.GetFPS(), 30u);
    pacer.Start();
    clock.Advance(20);
    EXPECT_EQ(pacer.GetElapsed(), 20);
    clock.Advance(50); // 70 ms: two periods of 33 ms
    EXPECT_EQ(pacer.GetElapsed(), 0);
    EXPECT_EQ(RunFrames(pacer, clock, 1), 33u);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Timer
