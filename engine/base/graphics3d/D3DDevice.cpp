// The device of a window: creation with its fallbacks, presentation parameters, scenes, loss and restore.
#include "engine/base/graphics3d/D3DDevice.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/WindowsVersion.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexturePool.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "engine/base/graphics3d/Restore3DResource.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Surface.h"
#include "platform/window/Constants.h"
#include "platform/window/MessageBox.h"

#include <cstdlib>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Auxiliary::ErrorPrint;
using Thread::CCriticalLock;

namespace {

// The pool budget by texture memory.
uint32_t TexturePoolLimit(uint32_t textureMemory) {
    if (textureMemory >= 0x4100000) {
        return 0x1800000;
    }
    if (textureMemory >= 0x2800000) {
        return 0x1000000;
    }
    return 0x800000;
}

// Full screen in 24 bits cannot be shown; the program cannot go on without a picture.
void RefuseColorDepth24() {
    Platform::Window::MessageBox(nullptr, "２４ビットカラーには対応しません。", "エラー",
                                 Platform::Window::MB_ICONERROR);
    std::_Exit(1);
}

struct CreationKind {
    Gpu::DeviceType type;
    uint32_t flags;
    const char* failure;
};

constexpr CreationKind kCreationKinds[] = {
    {Gpu::DeviceType::Hal, Gpu::Create::Multithreaded | Gpu::Create::HardwareVertexProcessing,
     "CD3DDevice::CreateDevice() D3D_HAL/HardwareVertex での作成に失敗"},
    {Gpu::DeviceType::Hal, Gpu::Create::Multithreaded | Gpu::Create::SoftwareVertexProcessing,
     "CD3DDevice::CreateDevice() D3D_HAL/SoftwareVertex での作成に失敗"},
    {Gpu::DeviceType::Sw, Gpu::Create::Multithreaded | Gpu::Create::SoftwareVertexProcessing,
     "CD3DDevice::CreateDevice() D3D_SW/SoftwareVertex での作成に失敗"},
    {Gpu::DeviceType::Ref, Gpu::Create::Multithreaded | Gpu::Create::SoftwareVertexProcessing,
     "CD3DDevice::CreateDevice() D3D_REF/SoftwareVertex での作成に失敗"},
};

} // namespace

CD3DDevice::CD3DDevice(CDirect3D8* owner) : m_pTexturePool(std::make_unique<CD3DTexturePool>()) {
    _ClearStateCache();
    m_pOwner = owner;
    m_HasZBuffer = true;
    {
        CCriticalLock lock(&m_Section);
        m_HasZBuffer = false;
    }
    CreateDevice();
    _SetDefaultStates();
    ResourceManagerDiscardBytes();
    _KeepDefaultTargets();
    m_Viewport = GetViewport();
    CD3DDeviceCaps* caps = GetDeviceCaps();
    m_pTexturePool->SetLimit(TexturePoolLimit(caps != nullptr ? caps->GetTotalTextureMemory() : 0));
}

CD3DDevice::~CD3DDevice() {
    CCriticalLock lock(&m_Section);
    if (m_pOwner != nullptr) {
        CRestore3DResourceManager::GetInstance()->NotifyDeviceDestroy(m_pOwner->GetHWnd());
    }
    _ReleaseDefaultTargets();
    _SetDefaultStates();
    ResourceManagerDiscardBytes();
    m_pTexturePool.reset();
    _ReleaseDevice();
}

bool CD3DDevice::_Check(const char* method, const char* call, int32_t result) {
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DDevice::%s() %sに失敗[APIReturnValue:%s]", method, call,
                   HResultToString(result).c_str());
        return false;
    }
    return true;
}

Gpu::PresentParameters CD3DDevice::_MakePresentParameters(int width, int height, int colorDepth) {
    Gpu::DisplayMode display;
    m_pOwner->GetAdapterDisplayMode(&display);
    Gpu::PresentParameters parameters;
    parameters.BackBufferCount = 1;
    parameters.EnableAutoDepthStencil = m_HasZBuffer;
    parameters.AutoDepthStencilFormat = Gpu::Format::D16;
    if (colorDepth == 0) {
        parameters.Windowed = true;
        parameters.BackBufferFormat = display.Format;
        parameters.SwapEffect = Gpu::SwapEffect::Copy;
    } else {
        parameters.BackBufferWidth = static_cast<uint32_t>(width);
        parameters.BackBufferHeight = static_cast<uint32_t>(height);
        switch (colorDepth) {
        case 15:
            parameters.BackBufferFormat = Gpu::Format::X1R5G5B5;
            break;
        case 16:
            parameters.BackBufferFormat = Gpu::Format::R5G6B5;
            break;
        case 32:
            parameters.BackBufferFormat = Gpu::Format::X8R8G8B8;
            break;
        default:
            parameters.BackBufferFormat = display.Format;
            break;
        }
        parameters.SwapEffect = Gpu::SwapEffect::Discard;
        parameters.FullScreen_RefreshRateInHz = display.RefreshRate;
        parameters.FullScreen_PresentationInterval = Gpu::PresentIntervalImmediate;
    }
    CD3DDeviceCaps* caps = GetDeviceCaps();
    m_PresentVSync = display.RefreshRate == 60 && caps != nullptr &&
                     caps->GetTotalTextureMemory() >= kVSyncTextureMemory &&
                     Auxiliary::GetWindowsVersion() >= Auxiliary::kWindowsVista;
    if (m_PresentVSync) {
        parameters.SwapEffect = Gpu::SwapEffect::CopyVSync;
    }
    m_BackBufferFormat = static_cast<int32_t>(parameters.BackBufferFormat);
    return parameters;
}

bool CD3DDevice::CreateDevice() {
    CCriticalLock lock(&m_Section);
    _ReleaseDevice();
    return CreateDevice(0, 0, 0);
}

bool CD3DDevice::CreateDevice(int width, int height, int colorDepth) {
    CCriticalLock lock(&m_Section);
    if (m_pDevice != nullptr) {
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
    _ForgetDeviceStates();
    if (m_pOwner == nullptr) {
        return false;
    }
    if (colorDepth == 24) {
        RefuseColorDepth24();
    }
    // A windowed back buffer takes the client size.
    if (width == 0 || height == 0 || colorDepth == 0) {
        m_pOwner->GetClientSize(&width, &height);
    }
    Gpu::PresentParameters parameters = _MakePresentParameters(width, height, colorDepth);
    for (const CreationKind& kind : kCreationKinds) {
        Gpu::PresentParameters tried = parameters;
        m_pDevice = m_pOwner->CreateDevice(&tried, kind.type, kind.flags);
        if (m_pDevice != nullptr) {
            break;
        }
        ErrorPrint("%s", kind.failure);
    }
    if (m_pDevice == nullptr) {
        ErrorPrint("CD3DDevice::CreateDevice() 以降Direct3Dを使用することができません");
        return false;
    }
    m_BackBufferWidth = width;
    m_BackBufferHeight = height;
    m_ColorDepth = colorDepth;
    _SetDefaultStates();
    return true;
}

bool CD3DDevice::ResetDevice(int width, int height, int colorDepth) {
    CCriticalLock lock(&m_Section);
    AppFrame::IAppBase* app = AppFrame::CAppManager::GetAppBase();
    AppFrame::IWindow* window = app != nullptr ? app->GetWindow() : nullptr;
    if (window == nullptr || !window->IsActive() || window->IsIconic() || _IsLostNotResettable()) {
        return false;
    }
    if (colorDepth == 24) {
        RefuseColorDepth24();
    }
    if (m_pOwner == nullptr) {
        return false;
    }
    if (m_pDevice == nullptr) {
        return CreateDevice(width, height, colorDepth);
    }
    if (width == 0 || height == 0) {
        m_pOwner->GetClientSize(&width, &height);
    }
    Gpu::PresentParameters parameters = _MakePresentParameters(width, height, colorDepth);
    const Gpu::HResult result = m_pDevice->Reset(&parameters);
    _ForgetDeviceStates();
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DDevice::ResetDevice() Reset()に失敗[APIReturnValue:%s]",
                   HResultToString(result).c_str());
        return CreateDevice(width, height, colorDepth);
    }
    if (colorDepth == 0) {
        width = static_cast<int>(parameters.BackBufferWidth);
        height = static_cast<int>(parameters.BackBufferHeight);
    }
    m_BackBufferWidth = width;
    m_BackBufferHeight = height;
    m_ColorDepth = colorDepth;
    _SetDefaultStates();
    return true;
}

bool CD3DDevice::RestoreDevice() {
    CCriticalLock lock(&m_Section);
    const HWND hWnd = m_pOwner != nullptr ? m_pOwner->GetHWnd() : nullptr;
    if (!m_ResetFailed) {
        CRestore3DResourceManager::GetInstance()->NotifyDeviceLost(hWnd);
    }
    _ReleaseDefaultTargets();
    if (!ResetDevice(m_BackBufferWidth, m_BackBufferHeight, m_ColorDepth)) {
        m_ResetFailed = true;
        return false;
    }
    m_ResetFailed = false;
    _KeepDefaultTargets();
    CRestore3DResourceManager::GetInstance()->NotifyDeviceRestore(hWnd);
    return true;
}

bool CD3DDevice::IsDeviceLost() {
    CCriticalLock lock(&m_Section);
    return !_IsReady();
}

bool CD3DDevice::_IsReady() {
    return m_pDevice != nullptr && !m_ResetFailed && !Gpu::Failed(m_pDevice->TestCooperativeLevel());
}

bool CD3DDevice::_IsLostNotResettable() {
    CCriticalLock lock(&m_Section);
    return m_pDevice != nullptr && m_pDevice->TestCooperativeLevel() == Gpu::Result::DeviceLost;
}

bool CD3DDevice::IsDeviceReady() {
    return !IsDeviceLost();
}

void CD3DDevice::_ReleaseDevice() {
    CCriticalLock lock(&m_Section);
    if (m_pDevice != nullptr) {
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
    _ForgetDeviceStates();
    m_BackBufferWidth = 0;
    m_BackBufferHeight = 0;
    m_ColorDepth = 0;
    m_InScene = false;
}

void CD3DDevice::_KeepDefaultTargets() {
    m_pDefaultRenderTarget = GetRenderTargetSurface();
    m_pDefaultZBuffer = GetRenderZBufferSurface();
}

void CD3DDevice::_ReleaseDefaultTargets() {
    if (m_pDefaultRenderTarget != nullptr) {
        m_pDefaultRenderTarget->Release();
        m_pDefaultRenderTarget = nullptr;
    }
    if (m_pDefaultZBuffer != nullptr) {
        m_pDefaultZBuffer->Release();
        m_pDefaultZBuffer = nullptr;
    }
}

bool CD3DDevice::BeginScene() {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_Check("BeginScene", "BeginScene()", m_pDevice->BeginScene())) {
        return false;
    }
    m_InScene = true;
    return true;
}

bool CD3DDevice::EndScene() {
    CCriticalLock lock(&m_Section);
    m_InScene = false;
    return _IsReady() && _Check("EndScene", "EndScene()", m_pDevice->EndScene());
}

bool CD3DDevice::IsInScene() {
    CCriticalLock lock(&m_Section);
    return _IsReady() && m_InScene;
}

bool CD3DDevice::Present() {
    CCriticalLock lock(&m_Section);
    return _IsReady() &&
           _Check("Present", "Present()", m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
}

bool CD3DDevice::Present(const Gpu::Rect& rect) {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _Check("Present", "Present()", m_pDevice->Present(&rect, &rect, nullptr, nullptr));
}

bool CD3DDevice::ResourceManagerDiscardBytes() {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _Check("ResourceManagerDiscardBytes", "ResourceManagerDiscardBytes()",
                                m_pDevice->ResourceManagerDiscardBytes(0));
}

CD3DDeviceCaps* CD3DDevice::GetDeviceCaps() {
    return m_pOwner != nullptr ? m_pOwner->GetDeviceCaps() : nullptr;
}

Gpu::CDevice* CD3DDevice::GetDevice() {
    CCriticalLock lock(&m_Section);
    return m_pDevice;
}

bool CD3DDevice::HasZBuffer() {
    CCriticalLock lock(&m_Section);
    return m_HasZBuffer;
}

void CD3DDevice::GetBackBufferSize(int* width, int* height) {
    CCriticalLock lock(&m_Section);
    *width = m_BackBufferWidth;
    *height = m_BackBufferHeight;
}

int32_t CD3DDevice::GetBackBufferFormat() {
    CCriticalLock lock(&m_Section);
    CD3DSurface backBuffer;
    backBuffer.Attach(GetBackBuffer());
    return backBuffer.GetFormat();
}

bool CD3DDevice::IsPresentVSync() {
    CCriticalLock lock(&m_Section);
    return m_PresentVSync;
}

CD3DTexture* CD3DDevice::CreatePoolTexture(int32_t format, bool keep, int width, int height) {
    CCriticalLock lock(&m_Section);
    return m_pTexturePool->CreateTexture(format, keep, width, height);
}

void CD3DDevice::ReleasePoolTexture(CD3DTexture* texture) {
    CCriticalLock lock(&m_Section);
    m_pTexturePool->ReleaseTexture(texture);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
