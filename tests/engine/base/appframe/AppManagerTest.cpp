// The registry of applications by thread.
#include "engine/base/appframe/AppManager.h"

#include "engine/base/appframe/AppBase.h"
#include "platform/system/ThreadInfo.h"

#include <gtest/gtest.h>

#include <thread>

namespace QuonGameSDK4th::Base::AppFrame {
namespace {

// Only the window handle matters to the registry.
class CFakeAppBase : public IAppBase {
public:
    explicit CFakeAppBase(HWND handle) : m_Handle(handle) {}
    void MainLoop() override {}
    bool Run() override { return true; }
    void Close() override {}
    void ForceClose() override {}
    bool IsRunning() override { return true; }
    void RequestStop() override {}
    IWindow* GetWindow() override { return nullptr; }
    HWND GetHWnd() override { return m_Handle; }
    Timer::CIntervalTimer* GetIntervalTimer() override { return nullptr; }
    void SetPostQuit(bool) override {}
    bool IsPostQuit() override { return true; }
    void OnBeginThread() override {}
    void OnWindowInfo(CWindowInfo&) override {}
    void OnExtraHook() override {}
    void OnEndMainLoop() override {}
    bool OnClose() override { return true; }
    bool PumpMessages() override { return false; }
    IWindow* CreateWindowObject() override { return nullptr; }
    void DestroyWindowObject() override {}

private:
    HWND m_Handle;
};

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
