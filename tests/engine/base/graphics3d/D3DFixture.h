// A window of the test thread's application with its Direct3D object, and helpers to fill textures and read
// back the render target.
#pragma once

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "platform/gpu/Caps.h"
#include "platform/window/MessageBox.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;

// A window whose activity the test decides; the window itself lives in memory.
class CTestWindow : public AppFrame::CWindow {
public:
    HWND GetHWnd() override { return m_Handle; }
    bool IsActive() override { return m_Active; }
    bool IsIconic() override { return m_Iconic; }

    HWND m_Handle = nullptr;
    bool m_Active = true;
    bool m_Iconic = false;
};

class CTestAppBase : public AppFrame::IAppBase {
public:
    explicit CTestAppBase(CTestWindow* window) : m_Window(window) {}
    void MainLoop() override {}
    bool Run() override { return true; }
    void Close() override {}
    void ForceClose() override {}
    bool IsRunning() override { return true; }
    void RequestStop() override {}
    AppFrame::IWindow* GetWindow() override { return m_Window; }
    HWND GetHWnd() override { return m_Window->GetHWnd(); }
    Timer::CIntervalTimer* GetIntervalTimer() override { return nullptr; }
    void SetPostQuit(bool) override {}
    bool IsPostQuit() override { return false; }
    void OnBeginThread() override {}
    void OnWindowInfo(AppFrame::CWindowInfo&) override {}
    void OnExtraHook() override {}
    void OnEndMainLoop() override {}
    bool OnClose() override { return true; }
    bool PumpMessages() override { return false; }
    AppFrame::IWindow* CreateWindowObject() override { return m_Window; }
    void DestroyWindowObject() override {}

private:
    CTestWindow* m_Window;
};

// One application window of the test thread; Open makes its Direct3D object.
class CTestApplication {
public:
    CTestApplication(int width, int height) : m_App(&m_Window) {
        Platform::Window::CreateParams params;
        params.className = "STATIC";
        params.width = width;
        params.height = height;
        m_Window.m_Handle = Platform::Window::CreateWindow(params);
    }
    ~CTestApplication() {
        Close();
        Leave();
        Platform::Window::DestroyWindow(m_Window.m_Handle);
    }

    // The calling thread belongs to this application from now on.
    void Enter() { AppFrame::CAppManager::GetInstance()->SetAppBase(&m_App); }
    void Leave() { AppFrame::CAppManager::GetInstance()->ClearAppBase(&m_App); }
    bool Open() { return CDirect3D8Manager::GetInstance()->Initialize(m_Window.m_Handle); }
    void Close() { CDirect3D8Manager::GetInstance()->Finalize(m_Window.m_Handle); }

    HWND Handle() { return m_Window.m_Handle; }
    CDirect3D8* Direct3D() { return CDirect3D8Manager::GetInstance()->GetDirect3D8(m_Window.m_Handle); }
    CTestWindow& Window() { return m_Window; }

private:
    CTestWindow m_Window;
    CTestAppBase m_App;
};

// The process's data folder is a temporary one, so the system report lands there.
class D3DEnvironment {
public:
    static const CorvelTest::TempFolder& DataFolder();
};

class D3DTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the application's Direct3D object (after any profile change the test made).
    void Open(int width = 64, int height = 48);

    CD3DDevice* Device() { return m_Application->Direct3D()->GetDevice(); }
    CD3DDeviceCaps* Caps() { return m_Application->Direct3D()->GetDeviceCaps(); }
    CTestApplication& Application() { return *m_Application; }

    // The current render target's pixels as A8R8G8B8, row by row.
    std::vector<uint32_t> ReadTarget();
    uint32_t TargetPixel(int x, int y);
    // A managed A8R8G8B8 texture of the given texels (row by row).
    void FillTexture(CD3DTexture& texture, int width, int height, const std::vector<uint32_t>& texels);
    // A 32-bit bottom-up BMP of the texels' colours, and its ".alp" plane of their alphas, in the temp
    // folder; the path as the engine names it.
    std::string WriteBmp(const std::string& name, int width, int height, const std::vector<uint32_t>& texels);

    std::vector<std::string> m_Boxes;
    CorvelTest::TempFolder m_Folder;

private:
    std::unique_ptr<CTestApplication> m_Application;
    int m_Width = 0;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
