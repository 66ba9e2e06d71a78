// The Direct3D object of a window and the process-wide registry that keeps one per window.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/thread/CriticalSection.h"
#include "platform/gpu/Direct3D.h"
#include "platform/gpu/Result.h"

#include <list>
#include <memory>
#include <string>

namespace Platform::Gpu {
class CWindowTarget;
}

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;

class CD3DDevice;
class CD3DDeviceCaps;

// The text every "[APIReturnValue:%s]" message carries.
std::string HResultToString(Gpu::HResult result);

class CDirect3D8 {
public:
    explicit CDirect3D8(HWND hWnd);
    CDirect3D8(const CDirect3D8&) = delete;
    CDirect3D8& operator=(const CDirect3D8&) = delete;
    // The device, then the caps, then the Direct3D interface.
    virtual ~CDirect3D8();

    // Creates the Direct3D interface, then new caps and a new device (the device reads the caps); true when
    // the interface exists.
    bool _Initialize();

    // On adapter 0 with this object's window as focus window; null without the interface or on failure.
    Gpu::CDevice* CreateDevice(Gpu::PresentParameters* parameters, Gpu::DeviceType type,
                               uint32_t behaviorFlags);
    // Zeroed first; false without the interface or on failure.
    bool GetAdapterDisplayMode(Gpu::DisplayMode* mode);
    // Whether adapter 0 lists a mode of exactly that size, in any format and at any refresh rate.
    bool IsDisplayModeSupported(int width, int height);

    HWND GetHWnd() const { return m_hWnd; }
    Gpu::CDirect3D* GetDirect3D() const { return m_pDirect3D; }
    CD3DDevice* GetDevice() const { return m_pDevice; }
    CD3DDeviceCaps* GetDeviceCaps() const { return m_pCaps; }
    // The window as the device presents into it.
    Gpu::IPresentTarget* GetPresentTarget() const;
    // The window's client size.
    void GetClientSize(int* width, int* height) const;

private:
    HWND m_hWnd;
    std::unique_ptr<Gpu::CWindowTarget> m_pTarget;
    Gpu::CDirect3D* m_pDirect3D = nullptr;
    // Owned; plain pointers so that resources still find the device while it is being destroyed.
    CD3DDevice* m_pDevice = nullptr;
    CD3DDeviceCaps* m_pCaps = nullptr;
};

class CDirect3D8Manager {
public:
    static CDirect3D8Manager* GetInstance();
    CDirect3D8Manager();
    CDirect3D8Manager(const CDirect3D8Manager&) = delete;
    CDirect3D8Manager& operator=(const CDirect3D8Manager&) = delete;
    // Warns once about objects still registered and deletes them.
    virtual ~CDirect3D8Manager();

    // False with a message for a window that has one already; false (after the error box) when Direct3D
    // cannot be created.
    bool Initialize(HWND hWnd);
    // Deletes the window's object; nothing for an unknown window.
    void Finalize(HWND hWnd);
    // Null when the window has none.
    CDirect3D8* GetDirect3D8(HWND hWnd);

private:
    std::list<std::unique_ptr<CDirect3D8>> m_Direct3Ds;
    Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
