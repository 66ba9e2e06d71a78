// The application base: its thread, window, close handling and registry entry.
#include "engine/base/appframe/AppBase.h"

#include "engine/base/appframe/AppFrame.h"
#include "engine/base/appframe/AppManager.h"
#include "platform/system/Clock.h"
#include "tests/support/Headless.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace QuonGameSDK4th::Base::AppFrame {
namespace {

namespace Win = Platform::Window;

// An application whose close question and window description the test sets.
class CTestApp : public CGameAppBase {
public:
    CTestApp() { SetPostQuit(false); }
    // The most derived class stops the thread, before any part of it goes.
    ~CTestApp() override { Stop(); }

    void OnWindowInfo(CWindowInfo& info) override {
        info.m_Class.className = m_ClassName;
        info.m_Width = 320;
        info.m_Height = 240;
    }
    bool OnClose() override {
        ++m_Questions;
        // A second close while the question is open is swallowed.
        Win::SendMessage(GetHWnd(), Win::WM_CLOSE, 0, 0);
        return m_Answer;
    }
    void MainLoop() override {
        CAppFrame frame;
        m_FrameWindow = frame.GetHWnd();
        m_DepthZeroSupported = frame.IsColorDepthSupported(0);
        m_DepthEightSupported = frame.IsColorDepthSupported(8);
        m_Ready = true;
        frame.Run();
    }

    std::string m_ClassName = "CorvelAppTest";
    bool m_Answer = false;
    std::atomic<int> m_Questions{0};
    std::atomic<bool> m_Ready{false};
    HWND m_FrameWindow = nullptr;
    bool m_DepthZeroSupported = false;
    bool m_DepthEightSupported = true;
};

void WaitUntil(const std::atomic<bool>& flag) {
    while (!flag) {
        Platform::System::Sleep(1);
    }
}

TEST(AppBase, RunsItsWindowAndEndsWhenCloseIsAnswered) {
    ASSERT_TRUE(CorvelTest::g_Headless);
    CTestApp app;
    ASSERT_TRUE(app.Run());
    WaitUntil(app.m_Ready);
    EXPECT_EQ(app.m_FrameWindow, app.GetHWnd());
    EXPECT_TRUE(app.m_DepthZeroSupported);
    EXPECT_FALSE(app.m_DepthEightSupported);
    EXPECT_EQ(CAppManager::GetHWnd(), nullptr); // the test thread belongs to no application

    app.Close(); // answered no
    while (app.m_Questions == 0) {
        Platform::System::Sleep(1);
    }
    EXPECT_TRUE(app.IsRunning());
    app.m_Answer = true;
    app.Close();
    app.Stop();
    EXPECT_EQ(app.m_Questions, 2);
    EXPECT_FALSE(app.IsRunning());
}

TEST(AppBase, ForceCloseAndTheSystemsRequestSkipTheQuestion) {
    for (const bool force : {true, false}) {
        SCOPED_TRACE(force ? "ForceClose" : "the system's request");
        CTestApp app;
        ASSERT_TRUE(app.Run());
        WaitUntil(app.m_Ready);
        if (force) {
            app.ForceClose();
        } else {
            Win::PostMessage(app.GetHWnd(), Win::WM_CLOSE, Win::CLOSE_SYSTEM_REQUEST, 0);
        }
        app.Stop();
        EXPECT_EQ(app.m_Questions, 0);
    }
}

TEST(AppBase, RunFailsAtOnceWhenTheWindowCannotBeMade) {
    CorvelTest::LogCapture log;
    CTestApp app;
    app.m_ClassName = "";
    EXPECT_FALSE(app.Run());
    EXPECT_TRUE(log.Contains("CAppBase::ThreadProc() ウィンドウ作成に失敗しました"));
    EXPECT_FALSE(log.Contains("CAppBase::Run() m_CreateWndEventがタイムアウトした"));
}

} // namespace
} // namespace QuonGameSDK4th::Base::AppFrame
