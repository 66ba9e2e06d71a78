// The re-entrant lock and its scoped holder, with their misuse reports.
#include "engine/base/thread/CriticalSection.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace QuonGameSDK4th::Base::Thread {
namespace {

const char* const kSectionNotEntered =
    "CCriticalSection::Leave() Enter()されていないのにLeave()が呼び出された。";

TEST(CriticalSection, LockEnteredTwiceLeavesTwiceWhenDestroyed) {
    CCriticalSection section;
    {
        CCriticalLock lock(&section);
        lock.Enter();
        EXPECT_EQ(section.GetEnterCount(), 2);
    }
    EXPECT_EQ(section.GetEnterCount(), 0);

    // Free again: another thread can take it at once.
    std::atomic<bool> taken{false};
    std::thread other([&] {
        CCriticalLock lock(&section);
        taken = true;
    });
    other.join();
    EXPECT_TRUE(taken);
}

TEST(CriticalSection, AnotherThreadWaitsUntilTheLastLeave) {
    CCriticalSection section;
    section.Enter();
    section.Enter();
    std::atomic<bool> taken{false};
    std::thread other([&] {
        section.Enter();
        taken = true;
        section.Leave();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(taken);
    section.Leave();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(taken);
    section.Leave();
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(section.GetEnterCount(), 0);
}

TEST(CriticalSection, LeavingWithoutEnteringIsReportedAndHarmless) {
    CorvelTest::LogCapture log;
    CCriticalSection section;
    section.Leave();
    EXPECT_TRUE(log.Contains(kSectionNotEntered));

    CCriticalLock lock(&section);
    lock.Leave();
    lock.Leave();
    EXPECT_TRUE(log.Contains("CCriticalLock::Leave() Enter()されていないのにLeaveが呼び出された。"));
    EXPECT_EQ(section.GetEnterCount(), 0);
}

TEST(CriticalSection, AnotherThreadCannotLeaveWhatThisOneHolds) {
    CorvelTest::LogCapture log;
    CCriticalSection section;
    section.Enter();
    std::thread intruder([&] { section.Leave(); });
    intruder.join();
    EXPECT_TRUE(log.Contains(kSectionNotEntered));
    EXPECT_EQ(section.GetEnterCount(), 1);
    section.Leave();
}

TEST(CriticalSection, NullSectionIsReportedAndOnlyCounted) {
    CorvelTest::LogCapture log;
    {
        CCriticalLock lock(nullptr);
        lock.Enter();
    }
    const std::vector<std::string> expected = {
        "CCriticalLock::CCriticalLock() 無効なクリティカルセクションが渡された。"};
    EXPECT_EQ(log.Lines(), expected);
}

TEST(CriticalSection, DestroyedWhileEnteredIsReportedAndReleased) {
    CorvelTest::LogCapture log;
    {
        CCriticalSection section;
        section.Enter();
        section.Enter();
    }
    EXPECT_TRUE(log.Contains(
        "CCriticalSection::~CCriticalSection() Leave()されていないまま解放されようとしている。"));
}

} // namespace
} // namespace QuonGameSDK4th::Base::Thread
