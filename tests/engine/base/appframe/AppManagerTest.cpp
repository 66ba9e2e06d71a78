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

} // namespace
} // namespace QuonGameSDK4th::Base::AppFrame
