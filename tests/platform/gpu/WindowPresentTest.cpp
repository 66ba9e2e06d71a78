// Frames the device presents into a real SDL window, on an X server (a private Xvfb when none is set).
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/WindowTarget.h"
#include "platform/window/Present.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/ScopedVariable.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Platform::Gpu {
namespace {

// Starts Xvfb on a free display number and points DISPLAY at it; stops it at the end.
class CXServer {
public:
    // A DISPLAY that is already set is used as it stands and no server is started. Otherwise the
    // numbers 91 to 139 are tried in turn until a server's socket appears; if none does, m_Ready
    // stays false and the test is skipped.
    CXServer() {
        if (std::getenv("DISPLAY") != nullptr) {
            m_Ready = true;
            return;
        }
        for (int number = 91; number < 140 && !m_Ready; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            struct stat info;
            // Either file marks the number as in use, and a lock can be there without its socket,
            // so both are looked for.
            if (stat(socket.c_str(), &info) == 0 || stat(lock.c_str(), &info) == 0) {
                continue;
            }
            const std::string display = ":" + std::to_string(number);
            m_Server = fork();
            if (m_Server == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                // Reached only when exec fails. _exit ends the child without running the exit
                // handlers and static destructors it inherited from the test process.
                _exit(127);
            }
            // Up to 200 waits of 25 ms, five seconds in all, for the socket to show that the
            // server is up. A failed fork leaves -1 and skips the loop.
            for (int wait = 0; wait < 200 && m_Server > 0; ++wait) {
                if (stat(socket.c_str(), &info) == 0) {
                    m_Display.Set(display.c_str());
                    m_Ready = true;
                    break;
                }
                if (waitpid(m_Server, nullptr, WNOHANG) == m_Server) {
                    m_Server = -1; // it did not start (not installed, or the number was taken)
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        }
    }

    ~CXServer() {
        // Positive only for a server started here, so one found through DISPLAY is left running.
        // The test also keeps -1 away from kill, which would take it as every process the user may
        // signal.
        if (m_Server > 0) {
            kill(m_Server, SIGTERM);
            waitpid(m_Server, nullptr, 0);
        }
    }

    bool IsReady() const { return m_Ready; }

private:
    // Destroyed after the destructor's body has run, so the server is stopped before this member
    // goes.
    CorvelTest::ScopedVariable m_Display{"DISPLAY"};
    pid_t m_Server = -1;
    bool m_Ready = false;
};

intptr_t Procedure(Window::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return Window::DefWindowProc(window, message, wparam, lparam);
}

TEST(WindowPresent, FramesPresentedIntoAnSdlWindowReadBack) {
    // One server for the process: the video system stays on the display it first opened.
    static CXServer server;
    if (!server.IsReady()) {
        GTEST_SKIP() << "no X server: Xvfb is not installed";
    }
    // SDL reads the driver's name when its video system starts, so this comes before the window is
    // created.
    CorvelTest::ScopedVariable driver("SDL_VIDEODRIVER", "x11");
    // A class stays registered for the process: a repeated run finds it there.
    static const bool registered = Window::RegisterWindowClass("GpuPresentTest", &Procedure);
    ASSERT_TRUE(registered);
    Window::CreateParams params;
    params.className = "GpuPresentTest";
    params.title = "present";
    params.width = 64;
    params.height = 32;
    const Window::WindowHandle window = Window::CreateWindow(params);
    ASSERT_NE(window, nullptr);
    {
        // The inner block ends the target's life before the window it was made from is destroyed.
        CWindowTarget target(window);
        CDirect3D* direct3D = Direct3DCreate(kSdkVersion);
        // The back buffer's size is left unset; CreateDevice has to write the window's 64 by 32
        // into this same structure.
        PresentParameters parameters;
        parameters.Windowed = true;
        parameters.BackBufferFormat = Format::X8R8G8B8;
        parameters.SwapEffect = SwapEffect::Copy;
        CDevice* device = nullptr;
        ASSERT_EQ(direct3D->CreateDevice(0, DeviceType::Hal, &target, Create::HardwareVertexProcessing,
                                         &parameters, &device),
                  Result::Ok);
        EXPECT_EQ(parameters.BackBufferWidth, 64u); // the window's client size
        EXPECT_EQ(parameters.BackBufferHeight, 32u);
        EXPECT_EQ(device->TestCooperativeLevel(), Result::Ok);

        // Two backgrounds, so the second pass fails if the window still shows the first frame.
        for (std::uint32_t background : {0xFFFF0000u, 0xFF0000FFu}) {
            ASSERT_EQ(device->BeginScene(), Result::Ok);
            ASSERT_EQ(device->Clear(0, nullptr, Clear::Target, background, 1.0f, 0), Result::Ok);
            // In strip order the corners give two triangles that fill columns 10 to 19 and rows 5
            // to 14. Culling is turned off below, so their winding does not matter.
            const ColorVertex quad[4] = {{10, 5, 0, 1, 0xFFFFFFFF},
                                         {20, 5, 0, 1, 0xFFFFFFFF},
                                         {10, 15, 0, 1, 0xFFFFFFFF},
                                         {20, 15, 0, 1, 0xFFFFFFFF}};
            device->SetRenderState(RenderState::CullMode, Cull::None);
            device->SetVertexShader(kColorFvf);
            ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(ColorVertex)),
                      Result::Ok);
            ASSERT_EQ(device->EndScene(), Result::Ok);
            ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok);

            std::vector<std::uint32_t> shown;
            int width = 0, height = 0;
            ASSERT_TRUE(Window::ReadWindowPixels(window, &shown, &width, &height));
            ASSERT_EQ(width, 64);
            ASSERT_EQ(height, 32);
            EXPECT_EQ(shown[0] & 0xFFFFFF, background & 0xFFFFFF);
            // Rows are 64 pixels long, so this is x 12, y 9, inside the quad.
            EXPECT_EQ(shown[9 * 64 + 12] & 0xFFFFFF, 0xFFFFFFu);
            // x 20, y 15 is the corner just past the last filled column and row: a quad one pixel
            // too large would turn it white.
            EXPECT_EQ(shown[15 * 64 + 20] & 0xFFFFFF, background & 0xFFFFFF);
        }
        device->Release();
        direct3D->Release();
    }
    Window::DestroyWindow(window);
}

} // namespace
} // namespace Platform::Gpu
