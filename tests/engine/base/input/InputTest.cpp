// Keyboard, mouse and game keys.
#include "platform/window/Input.h"
#include "engine/base/appframe/AppBase.h"
#include "engine/base/input/Keyboard.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace QuonGameSDK4th::Base::Input {
namespace {

namespace Win = Platform::Window;

TEST(Keyboard, PushHoldReleaseAcrossUpdates) {
    CKeyboard keyboard;
    EXPECT_FALSE(keyboard.IsDown(Win::VK_RETURN)); // no device yet
    keyboard.Create();
    Win::SetKeyDown(Win::VK_RETURN, true);
    keyboard.Update();
    EXPECT_EQ(keyboard.GetState(Win::VK_RETURN), 1);
    keyboard.Update();
    EXPECT_EQ(keyboard.GetState(Win::VK_RETURN), 2);
    Win::SetKeyDown(Win::VK_RETURN, false);
    keyboard.Update();
    EXPECT_EQ(keyboard.GetState(Win::VK_RETURN), 3);
    keyboard.Update();
    EXPECT_EQ(keyboard.GetState(Win::VK_RETURN), 0);
    EXPECT_FALSE(keyboard.IsDown(300));
}

TEST(Keyboard, FrameLockCoversTheNextUpdatesAndEndsOnTheOneAfter) {
    CKeyboard keyboard;
    keyboard.Create();
    Win::SetKeyDown(Win::VK_SPACE, true);
    keyboard.LockFrame(2);
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsLock());
    EXPECT_FALSE(keyboard.IsDown(Win::VK_SPACE));
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsLock());
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsLock());
    EXPECT_TRUE(keyboard.IsDown(Win::VK_SPACE));
    Win::SetKeyDown(Win::VK_SPACE, false);
}

TEST(Mouse, ClickBetweenUpdatesIsOneDownAndThenARelease) {
    CMouseWin32API mouse;
    mouse.OnWinMsg(nullptr, Win::WM_LBUTTONDOWN, 0, 0);
    mouse.OnWinMsg(nullptr, Win::WM_LBUTTONUP, 0, 0);
    mouse.Update();
    EXPECT_TRUE(mouse.IsLeftPush());
    EXPECT_TRUE(mouse.IsDown(1));
    mouse.Update();
    EXPECT_TRUE(mouse.IsLeftRelease());
    EXPECT_FALSE(mouse.IsDown(1));
    EXPECT_FALSE(mouse.IsDown(3)); // no such button
}

TEST(Mouse, WheelCountsWholeNotchesTowardsTheUser) {
    CMouseWin32API mouse;
    const auto notch = [&](int delta) {
        mouse.OnWinMsg(nullptr, Win::WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16,
                       0);
    };
    notch(-120);
    notch(-120);
    notch(-120);
    notch(-60);
    mouse.Update();
    EXPECT_EQ(mouse.GetWheel(), 3);
    mouse.Update();
    EXPECT_EQ(mouse.GetWheel(), 0);
    mouse.LockFrame(1);
    notch(120);
    mouse.Update();
    EXPECT_EQ(mouse.GetWheel(), 0); // locked
}

// Runs a body on an application thread with a 320 x 240 window, then ends.
class CBodyApp : public AppFrame::CGameAppBase {
public:
    explicit CBodyApp(std::function<void(CBodyApp&)> body) : m_Body(std::move(body)) { SetPostQuit(false); }
    ~CBodyApp() override { Stop(); }
    void OnWindowInfo(AppFrame::CWindowInfo& info) override {
        info.m_Class.className = "CorvelInputTest";
        info.m_Width = 320;
        info.m_Height = 240;
    }
    void MainLoop() override { m_Body(*this); }

private:
    std::function<void(CBodyApp&)> m_Body;
};

TEST(Mouse, LeavingTheClientAreaClearsAHeldButton) {
    ASSERT_TRUE(CorvelTest::g_Headless);
    CBodyApp app([](CBodyApp& self) {
        CMouse mouse;
        mouse.Create();
        Win::SetPointer(self.GetHWnd(), 10, 10);
        Win::PostMessage(self.GetHWnd(), Win::WM_LBUTTONDOWN, 0, 0);
        self.PumpMessages(); // the hook latches the press
        mouse.Update();
        EXPECT_TRUE(mouse.IsLeftPush());
        Win::SetPointer(self.GetHWnd(), 400, 10);
        mouse.Update();
        EXPECT_FALSE(mouse.IsLeftDown());
        Win::SetPointer(self.GetHWnd(), 10, 10);
        mouse.Update();
        EXPECT_FALSE(mouse.IsLeftDown()); // not pressed again until a new down message
        mouse.LockFrame(1);
        EXPECT_EQ(mouse.GetPos().x, 0); // the facade hides the position while locked
    });
    ASSERT_TRUE(app.Run());
    app.Stop();
}

TEST(VirtualKey, AnyBindingPressesTheKeyAndDuplicatesAreIgnored) {
    CKeyboard keyboard;
    keyboard.Create();
    CVirtualKey keys;
    keys.Bind(GK_OK, &keyboard, Win::VK_RETURN);
    keys.Bind(GK_OK, &keyboard, Win::VK_RETURN);
    keys.Bind(GK_OK, &keyboard, Win::VK_SPACE);
    keys.Bind(255, &keyboard, Win::VK_SPACE); // out of range: ignored
    keys.Bind(-1, &keyboard, Win::VK_SPACE);
    Win::SetKeyDown(Win::VK_SPACE, true);
    keyboard.Update();
    EXPECT_TRUE(keys.IsPush(GK_OK));
    EXPECT_TRUE(keys.IsDown(GK_OK));
    EXPECT_FALSE(keys.IsDown(GK_NO));
    EXPECT_FALSE(keys.IsDown(255));
    Win::SetKeyDown(Win::VK_SPACE, false);
    keyboard.Update();
    EXPECT_TRUE(keys.IsRelease(GK_OK));
    keys.Clear();
    EXPECT_FALSE(keys.IsRelease(GK_OK));
}

} // namespace
} // namespace QuonGameSDK4th::Base::Input
