// Windows, their procedures and the per-thread message queues.
#include "platform/window/WindowSystem.h"

#include "platform/system/Signals.h"
#include "platform/window/BoxProcess.h"
#include "platform/window/Input.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Present.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

namespace Platform::Window {
namespace {

std::vector<uint32_t> g_Seen;

intptr_t RecordingProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    g_Seen.push_back(message);
    if (message == WM_CLOSE && wparam == 1) {
        return 1; // handled: stays open
    }
    return DefWindowProc(window, message, wparam, lparam);
}

WindowHandle MakeWindow(const char* className, uint32_t style = 0) {
    RegisterWindowClass("CorvelTest", &RecordingProc);
    CreateParams params;
    params.className = className;
    params.title = "t";
    params.style = style;
    params.width = 64;
    params.height = 32;
    return CreateWindow(params);
}

TEST(WindowSystem, MessagesReachTheProcedureThroughTheQueue) {
    ASSERT_TRUE(CorvelTest::g_Headless);
    g_Seen.clear();
    EXPECT_EQ(MakeWindow("NoSuchClass"), nullptr);
    WindowHandle window = MakeWindow("CorvelTest");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(PostMessage(window, WM_KEYDOWN, VK_RETURN, 0));
    PostQuitMessage(3);
    Message message;
    std::vector<uint32_t> taken;
    while (PeekMessage(&message)) {
        taken.push_back(message.message);
        DispatchMessage(message);
    }
    EXPECT_EQ(taken, (std::vector<uint32_t>{WM_KEYDOWN, WM_QUIT}));
    EXPECT_EQ(g_Seen, (std::vector<uint32_t>{WM_KEYDOWN}));

    EXPECT_EQ(SendMessage(window, WM_CLOSE, 1, 0), 1);
    EXPECT_TRUE(IsWindow(window));
    SendMessage(window, WM_CLOSE, 0, 0); // the default processing destroys it
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(g_Seen.back(), WM_DESTROY);
    EXPECT_FALSE(PostMessage(window, WM_NULL, 0, 0));
}

TEST(WindowSystem, PostedMessagesGoToTheOwningThreadsQueue) {
    WindowHandle window = nullptr;
    std::thread owner([&] { window = MakeWindow("LISTBOX"); });
    owner.join();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(PostMessage(window, WM_NULL, 0, 0));
    Message message;
    EXPECT_FALSE(PeekMessage(&message)); // not this thread's
    DestroyWindow(window);
}

intptr_t (*g_ListBoxProc)(WindowHandle, uint32_t, uintptr_t, intptr_t) = nullptr;
int g_Subclassed = 0;

intptr_t SubclassProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    ++g_Subclassed;
    return CallWindowProc(g_ListBoxProc, window, message, wparam, lparam);
}

TEST(WindowSystem, ListBoxKeepsItsLinesAndCanBeSubclassed) {
    g_Subclassed = 0;
    WindowHandle box = MakeWindow("LISTBOX");
    ASSERT_NE(box, nullptr);
    g_ListBoxProc = SetWindowProcedure(box, &SubclassProc);
    EXPECT_EQ(SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>("one")), 0);
    EXPECT_EQ(SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>("two")), 1);
    EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(box, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(GetListBoxLines(box), (std::vector<std::string>{"one", "two"}));
    SendMessage(box, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(g_Subclassed, 6);
    DestroyWindow(box);
}

TEST(WindowSystem, GeometryTitleAndActivation) {
    g_Seen.clear();
    WindowHandle window = MakeWindow("CorvelTest");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SetWindowPos(window, ZOrder::Keep, 10, 20, 800, 600, SWP_NOZORDER));
    const Rect rect = GetWindowRect(window);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.top, 20);
    EXPECT_TRUE(SetWindowText(window, "\x83\x51\x81\x5B\x83\x80")); // Shift-JIS title
    EXPECT_EQ(GetWindowText(window), "\x83\x51\x81\x5B\x83\x80");
    SetWindowValue(window, GWL_USERDATA, 77);
    EXPECT_EQ(GetWindowValue(window, GWL_USERDATA), 77);

    ShowWindow(window, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), window);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    DestroyWindow(window);
}

TEST(WindowSystem, LongTitlesAreCutOnAWholeCharacter) {
    RegisterWindowClass("CorvelTest", &RecordingProc);
    CreateParams params;
    params.className = "CorvelTest";
    // Built in place: GCC 12 warns falsely on the moves inside a chain of string additions.
    std::string title(254, 'a');
    title += "\x82\xA0";
    title.append(4 << 20, 'b');
    params.title = title;
    params.width = 64;
    params.height = 32;
    WindowHandle window = CreateWindow(params);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindowText(window), std::string(254, 'a'));
    std::string cut(253, 'c');
    cut += "\x82\xA0";
    ASSERT_TRUE(SetWindowText(window, cut + "d"));
    EXPECT_EQ(GetWindowText(window), cut);
    DestroyWindow(window);
}

TEST(WindowSystem, KeyStateAndPointer) {
    uint8_t keys[256];
    SetKeyDown(VK_LSHIFT, true);
    GetKeyboardState(keys);
    EXPECT_EQ(keys[VK_LSHIFT] & 0x80, 0x80);
    EXPECT_EQ(keys[VK_SHIFT] & 0x80, 0x80);
    EXPECT_NE(GetAsyncKeyState(VK_LSHIFT), 0);
    SetKeyDown(VK_LSHIFT, false);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);

    WindowHandle window = MakeWindow("CorvelTest");
    SetWindowPos(window, ZOrder::Keep, 100, 50, 64, 32, SWP_NOZORDER);
    SetPointer(window, 5, 6);
    int x = 0, y = 0;
    ASSERT_TRUE(GetCursorPos(&x, &y));
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 56);
    ScreenToClient(window, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    DestroyWindow(window);
}

// Geometry is sent to the desktop only when it changes; a change after a repeat still arrives.
TEST(WindowSystem, RepeatedGeometryKeepsTheWindowAndAChangeReachesIt) {
    WindowHandle window = MakeWindow("CorvelTest");
    ASSERT_NE(window, nullptr);
    const struct {
        int width;
        int height;
    } sizes[] = {{64, 32}, {64, 32}, {80, 40}, {80, 40}, {64, 32}};
    for (const auto& size : sizes) {
        ASSERT_TRUE(SetWindowPos(window, ZOrder::Keep, 10, 20, size.width, size.height, SWP_NOZORDER));
        const std::vector<uint32_t> frame(static_cast<size_t>(size.width * size.height), 0xFF336699u);
        ASSERT_TRUE(PresentFrame(window, frame.data(), size.width, size.height, size.width * 4));
        std::vector<uint32_t> shown;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadWindowPixels(window, &shown, &width, &height));
        EXPECT_EQ(width, size.width);
        EXPECT_EQ(height, size.height);
        const Rect rect = GetWindowRect(window);
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.top, 20);
    }
    DestroyWindow(window);
}

TEST(WindowSystem, PresentedFrameCanBeReadBack) {
    WindowHandle window = MakeWindow("CorvelTest");
    ASSERT_NE(window, nullptr);
    std::vector<uint32_t> frame(64 * 32, 0xFF336699u);
    frame[0] = 0xFFFF0000u;
    ASSERT_TRUE(PresentFrame(window, frame.data(), 64, 32, 64 * 4));
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadWindowPixels(window, &shown, &width, &height));
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 32);
    EXPECT_EQ(shown[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown[1] & 0xFFFFFF, 0x336699u);
    DestroyWindow(window);
}

TEST(WindowSystem, ACloseSignalClosesTheDesktopWindowsOfThePumpingThread) {
    System::InstallCloseSignals();
    raise(SIGTERM); // before there is a window: the request waits for one
    WindowHandle elsewhere = nullptr;
    std::thread other([&] { elsewhere = MakeWindow("CorvelTest"); });
    other.join();
    WindowHandle window = MakeWindow("CorvelTest");
    ASSERT_NE(window, nullptr);
    Message message;
    std::vector<WindowHandle> closed;
    while (PeekMessage(&message)) {
        if (message.message == WM_CLOSE && message.wparam == CLOSE_SYSTEM_REQUEST) {
            closed.push_back(message.window);
        }
    }
    System::UninstallCloseSignals();
    EXPECT_EQ(closed, std::vector<WindowHandle>{window});
    DestroyWindow(window);
    DestroyWindow(elsewhere);
}

TEST(WindowSystem, MessageBoxAnswersThroughAHandlerOrTheFirstButton) {
    SetMessageBoxHandler([](const std::string& text, const std::string&, uint32_t type) {
        return text == "q" && (type & 0x0F) == MB_YESNO ? IDNO : IDOK;
    });
    EXPECT_EQ(MessageBox(nullptr, "q", "c", MB_YESNO), IDNO);
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(MessageBox(nullptr, "headless", "c", MB_YESNO | MB_ICONQUESTION), IDYES);
}

TEST(WindowSystemDeathTest, MessageBoxAnswersNothingOnceTheProgramEnds) {
    EXPECT_EXIT(
        {
            EndBoxProcesses();
            _exit(MessageBox(nullptr, "q", "c", MB_YESNO));
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Platform::Window
