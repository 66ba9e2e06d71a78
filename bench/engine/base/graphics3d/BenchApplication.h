// An application base for benchmarks that draw, and a window with its device for the calling thread.
#pragma once

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "platform/window/WindowSystem.h"

#include <cstdlib>
#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// Only its window handle matters to the device lookup.
class CBenchAppBase : public AppFrame::IAppBase {
public:
    explicit CBenchAppBase(HWND window) : m_Window(window) {}
    void MainLoop() override {}
    bool Run() override { return true; }
    void Close() override {}
    void ForceClose() override {}
    bool IsRunning() override { return true; }
    void RequestStop() override {}
    AppFrame::IWindow* GetWindow() override { return nullptr; }
    HWND GetHWnd() override { return m_Window; }
    Timer::CIntervalTimer* GetIntervalTimer() override { return nullptr; }
    void SetPostQuit(bool) override {}
    bool IsPostQuit() override { return false; }
    void OnBeginThread() override {}
    void OnWindowInfo(AppFrame::CWindowInfo&) override {}
    void OnExtraHook() override {}
    void OnEndMainLoop() override {}
    bool OnClose() override { return true; }
    bool PumpMessages() override { return false; }
    AppFrame::IWindow* CreateWindowObject() override { return nullptr; }
    void DestroyWindowObject() override {}

private:
    HWND m_Window;
};

// A headless window of the given size, the calling thread's application, with its Direct3D object.
class CDeviceWindow {
public:
    CDeviceWindow(int width, int height) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Platform::Window::CreateParams params;
        params.className = "STATIC";
        params.width = width;
        params.height = height;
        m_Window = Platform::Window::CreateWindow(params);
        m_App = std::make_unique<CBenchAppBase>(m_Window);
        AppFrame::CAppManager::GetInstance()->SetAppBase(m_App.get());
        CDirect3D8Manager::GetInstance()->Initialize(m_Window);
    }
    ~CDeviceWindow() {
        CDirect3D8Manager::GetInstance()->Finalize(m_Window);
        AppFrame::CAppManager::GetInstance()->ClearAppBase(m_App.get());
        Platform::Window::DestroyWindow(m_Window);
    }
    CDeviceWindow(const CDeviceWindow&) = delete;
    CDeviceWindow& operator=(const CDeviceWindow&) = delete;

    // Null when the device could not be made.
    CD3DDevice* Device() {
        CDirect3D8* direct3D = CDirect3D8Manager::GetInstance()->GetDirect3D8(m_Window);
        return direct3D != nullptr ? direct3D->GetDevice() : nullptr;
    }
    HWND Handle() const { return m_Window; }

private:
    HWND m_Window = nullptr;
    std::unique_ptr<CBenchAppBase> m_App;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
