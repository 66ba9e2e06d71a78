// Windows of the engine: hooks, the list box, and the game window's full-screen state machine.
#include "engine/base/appframe/Window.h"
#include "engine/base/appframe/GameWindow.h"

#include "tests/support/FakeDisplay.h"
#include "tests/support/Headless.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QuonGameSDK4th::Base::AppFrame {
namespace {

namespace Win = Platform::Window;

class CCloseKeeper : public IWinMsgHook {
public:
    LRESULT OnWinMsg(HWND, uint32_t message, WPARAM, LPARAM) override {
        ++m_Calls;
        return message == Win::WM_CLOSE ? 1 : 0;
    }
    int m_Calls = 0;
};

CWindowInfo Info(const char* className, int width = 800, int height = 600) {
    CWindowInfo info;
    info.m_Class.className = className;
    info.m_Width = width;
    info.m_Height = height;
    return info;
}

TEST(Window, HookHandlingCloseKeepsTheWindow) {
    ASSERT_TRUE(CorvelTest::g_Headless);
    CWindow window;
    CWindowInfo info = Info("CorvelWindowTest");
    ASSERT_TRUE(window.Create(info));
    CCloseKeeper keeper;
    window.AddWinMsgHook(&keeper);
    window.AddWinMsgHook(&keeper); // added twice: asked twice for other messages
    Win::SendMessage(window.GetHWnd(), Win::WM_CLOSE, 0, 0);
    EXPECT_TRUE(Win::IsWindow(window.GetHWnd()));
    Win::SendMessage(window.GetHWnd(), Win::WM_NULL, 0, 0);
    EXPECT_EQ(keeper.m_Calls, 3);
    window.RemoveWinMsgHook(&keeper);
    const HWND handle = window.GetHWnd();
    Win::SendMessage(handle, Win::WM_CLOSE, 0, 0); // default processing destroys it now
    EXPECT_FALSE(Win::IsWindow(handle));
}

TEST(Window, SystemListBoxClassIsSubclassed) {
    CCloseKeeper hook; // outlives the window, which still sends its last messages to the hooks
    CWindow window;
    CWindowInfo info = Info("LISTBOX", 300, 150);
    ASSERT_TRUE(window.Create(info));
    window.AddWinMsgHook(&hook);
    // Unhandled messages reach the list box's own procedure.
    Win::SendMessage(window.GetHWnd(), Win::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
    EXPECT_EQ(Win::SendMessage(window.GetHWnd(), Win::LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(hook.m_Calls, 2);
}

TEST(Window, UnregistrableClassFails) {
    CWindow window;
    CWindowInfo info = Info("");
    EXPECT_FALSE(window.Create(info));
    EXPECT_EQ(window.GetHWnd(), nullptr);
}

// Records the depths the window reports after each switch.
class CRecordingGameWindow : public CGameWindow {
public:
    void OnFullScreenChanged(int bits) override { m_Reported.push_back(bits); }
    std::vector<int> m_Reported;
};

TEST(GameWindow, CanFullScreenNeedsEveryWindowTypeSize) {
    CorvelTest::FakeDisplay display;
    CorvelTest::ManualClock clock; // the mode switch's settle times pass at once
    CGameWindow window;
    EXPECT_TRUE(window.CanFullScreen(32));
    EXPECT_FALSE(window.CanFullScreen(24));
    display.m_Missing.insert({1280, 960, 32});
    EXPECT_FALSE(window.CanFullScreen(32));
    EXPECT_TRUE(window.CanFullScreen(16));
}

TEST(GameWindow, MinimiseLeavesFullScreenAndMaximiseReturnsAtTheSameDepth) {
    CorvelTest::FakeDisplay display;
    CorvelTest::ManualClock clock; // the mode switch's settle times pass at once
    CRecordingGameWindow window;
    CWindowInfo info = Info("CorvelGameWindowTest", 1280, 720);
    ASSERT_TRUE(window.Create(info));
    EXPECT_TRUE(window.SetFullScreen(0)); // windowed already: nothing changes
    EXPECT_TRUE(display.m_Changes.empty());

    ASSERT_TRUE(window.SetFullScreen(16));
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_EQ(window.GetFullScreenBits(), 16);

    Win::SendMessage(window.GetHWnd(), Win::WM_SYSCOMMAND, Win::SC_MINIMIZE, 0);
    EXPECT_FALSE(display.m_Changed);
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_TRUE(window.IsIconic());

    Win::SendMessage(window.GetHWnd(), Win::WM_SYSCOMMAND, Win::SC_MAXIMIZE, 0);
    EXPECT_TRUE(display.m_Changed);
    EXPECT_EQ(window.GetFullScreenBits(), 16);
    EXPECT_EQ(window.m_Reported, (std::vector<int>{16, 0, 16}));

    Win::SendMessage(window.GetHWnd(), Win::WM_SYSCOMMAND, Win::SC_RESTORE, 0);
    EXPECT_FALSE(window.IsFullScreen());
}

TEST(GameWindow, LosingTheApplicationInFullScreenReturnsTheDesktop) {
    CorvelTest::FakeDisplay display;
    CorvelTest::ManualClock clock; // the mode switch's settle times pass at once
    CGameWindow window;
    CWindowInfo info = Info("CorvelGameWindowTest", 800, 600);
    ASSERT_TRUE(window.Create(info));
    ASSERT_TRUE(window.SetFullScreen(32));
    Win::SendMessage(window.GetHWnd(), Win::WM_ACTIVATE, Win::WA_INACTIVE, 0);
    EXPECT_FALSE(window.IsActive());
    Win::SendMessage(window.GetHWnd(), Win::WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(display.m_Changes, (std::vector<int>{32, 0}));
}

TEST(GameWindow, RefusedModeStaysWindowed) {
    CorvelTest::FakeDisplay display;
    CorvelTest::ManualClock clock; // the mode switch's settle times pass at once
    CGameWindow window;
    CWindowInfo info = Info("CorvelGameWindowTest", 800, 600);
    ASSERT_TRUE(window.Create(info));
    EXPECT_FALSE(window.SetFullScreen(24));
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(window.GetFullScreenBits(), 0);
}

// Exposes the caption strip's state.
class CStripWindow : public CGameWindow {
public:
    bool StripShown() const { return m_CaptionStripShown; }
};

TEST(GameWindow, CaptionStripShowsOnlyAtTheTopRowOfAFullScreen) {
    CorvelTest::FakeDisplay display;
    CorvelTest::ManualClock clock; // the mode switch's settle times pass at once
    CStripWindow window;
    CWindowInfo info = Info("CorvelGameWindowTest", 800, 600);
    ASSERT_TRUE(window.Create(info));
    const auto move = [&](int y) {
        Win::SendMessage(window.GetHWnd(), Win::WM_MOUSEMOVE, 0, static_cast<LPARAM>(y) << 16);
    };
    move(0);
    EXPECT_FALSE(window.StripShown()); // windowed: never
    ASSERT_TRUE(window.SetFullScreen(32));
    move(5);
    EXPECT_FALSE(window.StripShown());
    move(0);
    EXPECT_TRUE(window.StripShown());
    move(40);
    EXPECT_FALSE(window.StripShown());
}

} // namespace
} // namespace QuonGameSDK4th::Base::AppFrame
