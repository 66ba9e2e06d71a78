// The registry of applications by thread.
#include "engine/base/appframe/AppManager.h"

#include "engine/base/appframe/AppBase.h"
#include "platform/system/ThreadInfo.h"
#include "tests/support/FakeAppBase.h"

#include <gtest/gtest.h>

#include <thread>

namespace QuonGameSDK4th::Base::AppFrame {
namespace {

using CorvelTest::CFakeAppBase;

HWND FakeHandle(uintptr_t value) {
    return reinterpret_cast<HWND>(value);
}

TEST(AppManager, ThreadsFindTheApplicationTheyBelongTo) {
    CFakeAppBase game(FakeHandle(0x10));
    HWND seenByOwner = nullptr, seenByWorker = nullptr, seenByStranger = FakeHandle(1);
    std::thread gameThread([&] {
        CAppManager::GetInstance()->SetAppBase(&game);
        seenByOwner = CAppManager::GetHWnd();
        const uint32_t owner = Platform::System::GetCurrentThreadId();
        std::thread worker([&] {
            CAppManager::GetInstance()->AttachThread(owner);
            seenByWorker = CAppManager::GetHWnd();
        });
        worker.join();
        std::thread stranger([&] { seenByStranger = CAppManager::GetHWnd(); });
        stranger.join();
        CAppManager::GetInstance()->ClearAppBase(&game);
        EXPECT_EQ(CAppManager::GetAppBase(), nullptr);
    });
    gameThread.join();
    EXPECT_EQ(seenByOwner, FakeHandle(0x10));
    EXPECT_EQ(seenByWorker, FakeHandle(0x10));
    EXPECT_EQ(seenByStranger, nullptr);
    EXPECT_EQ(CAppManager::GetHWnd(), nullptr); // the main thread belongs to no application
}

// A thread keeps its last answer only until the entries change, on its own thread or on another.
TEST(AppManager, AnAnswerFollowsEveryChangeOfTheEntries) {
    CFakeAppBase first(FakeHandle(0x20)), second(FakeHandle(0x30));
    std::thread gameThread([&] {
        CAppManager* manager = CAppManager::GetInstance();
        EXPECT_EQ(CAppManager::GetAppBase(), nullptr);
        manager->SetAppBase(&first);
        EXPECT_EQ(CAppManager::GetAppBase(), &first);
        manager->SetAppBase(&second);
        EXPECT_EQ(CAppManager::GetHWnd(), FakeHandle(0x30));
        const uint32_t owner = Platform::System::GetCurrentThreadId();
        std::thread worker([&] {
            EXPECT_EQ(CAppManager::GetAppBase(), nullptr); // asked before it joins
            manager->AttachThread(owner);
            EXPECT_EQ(CAppManager::GetAppBase(), &second);
            std::thread([&] { manager->ClearAppBase(&second); }).join();
            EXPECT_EQ(CAppManager::GetAppBase(), nullptr);
        });
        worker.join();
        EXPECT_EQ(CAppManager::GetAppBase(), nullptr);
    });
    gameThread.join();
}

} // namespace
} // namespace QuonGameSDK4th::Base::AppFrame
