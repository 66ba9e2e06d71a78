// The application's draw frame: the Direct3D object of the thread's window, scenes, clears and presents,
// with the restore of a lost device when drawing fails.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "platform/gpu/Structs.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CDirect3D8;
class CD3DDevice;

// Without a device every operation answers false.
class CDirect3DDrawFrame {
public:
    CDirect3DDrawFrame() = default;
    CDirect3DDrawFrame(const CDirect3DDrawFrame&) = delete;
    CDirect3DDrawFrame& operator=(const CDirect3DDrawFrame&) = delete;
    // Gives back the window's Direct3D object when this frame made it.
    virtual ~CDirect3DDrawFrame();

    // Makes the Direct3D object of the calling thread's window; false without a window or when it fails.
    bool Create();
    // Gives back the window's Direct3D object and forgets the window; Create makes them again.
    void Destroy();
    CD3DDevice* GetDevice();
    CDirect3D8* GetDirect3D8() { return m_pDirect3D; }

    virtual bool Clear(uint32_t color);
    // A failed start of a scene or present restores a lost device and answers false.
    virtual bool BeginScene();
    virtual bool EndScene();
    virtual bool PresentRect(const Platform::Gpu::Rect& rect);
    virtual bool Present();
    virtual bool IsDeviceLost();
    virtual bool RestoreDevice();

private:
    bool _RestoreIfLost();

    HWND m_hWnd = nullptr;
    CDirect3D8* m_pDirect3D = nullptr;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
