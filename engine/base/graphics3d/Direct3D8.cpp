// The Direct3D object of a window and its registry.
#include "engine/base/graphics3d/Direct3D8.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/Restore3DResource.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/WindowTarget.h"
#include "platform/window/Constants.h"
#include "platform/window/MessageBox.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Auxiliary::ErrorPrint;
using Thread::CCriticalLock;

namespace {

// Moved on, under a registry's lock, by every change of any registry's list (and by a registry's making):
// the window's object is looked up on every draw, and a thread keeps its last answer until a list changes.
std::atomic<uint64_t> g_ListVersion{1};

struct KnownDirect3D {
    uint64_t version = 0;
    const CDirect3D8Manager* manager = nullptr;
    HWND hWnd = nullptr;
    CDirect3D8* direct3D = nullptr;
};

thread_local KnownDirect3D t_KnownDirect3D;

void ListChanged() {
    g_ListVersion.fetch_add(1, std::memory_order_release);
}

} // namespace

std::string HResultToString(Gpu::HResult result) {
    char buffer[2048];
    Gpu::GetErrorString(result, buffer, sizeof(buffer) - 1);
    return buffer;
}

CDirect3D8::CDirect3D8(HWND hWnd) : m_hWnd(hWnd), m_pTarget(std::make_unique<Gpu::CWindowTarget>(hWnd)) {}

CDirect3D8::~CDirect3D8() {
    delete m_pDevice;
    m_pDevice = nullptr;
    delete m_pCaps;
    m_pCaps = nullptr;
    if (m_pDirect3D != nullptr) {
        m_pDirect3D->Release();
    }
}

bool CDirect3D8::_Initialize() {
    m_pDirect3D = Gpu::Direct3DCreate(Gpu::kSdkVersion);
    delete m_pDevice;
    m_pDevice = nullptr;
    delete m_pCaps;
    m_pCaps = new CD3DDeviceCaps(this);
    m_pDevice = new CD3DDevice(this);
    return m_pDirect3D != nullptr;
}

Gpu::CDevice* CDirect3D8::CreateDevice(Gpu::PresentParameters* parameters, Gpu::DeviceType type,
                                       uint32_t behaviorFlags) {
    if (m_pDirect3D == nullptr) {
        return nullptr;
    }
    Gpu::CDevice* device = nullptr;
    const Gpu::HResult result =
        m_pDirect3D->CreateDevice(0, type, m_pTarget.get(), behaviorFlags, parameters, &device);
    if (Gpu::Failed(result)) {
        ErrorPrint("CDirect3D8::CreateDevice() CreateDevice()に失敗[APIReturnValue:%s]",
                   HResultToString(result).c_str());
        return nullptr;
    }
    return device;
}

bool CDirect3D8::GetAdapterDisplayMode(Gpu::DisplayMode* mode) {
    *mode = Gpu::DisplayMode{};
    if (m_pDirect3D == nullptr) {
        return false;
    }
    const Gpu::HResult result = m_pDirect3D->GetAdapterDisplayMode(0, mode);
    if (Gpu::Failed(result)) {
        ErrorPrint("CDirect3D8::GetAdapterDisplayMode() GetAdapterDisplayMode()に失敗[APIReturnValue:%s]",
                   HResultToString(result).c_str());
        return false;
    }
    return true;
}

bool CDirect3D8::IsDisplayModeSupported(int width, int height) {
    if (m_pDirect3D == nullptr) {
        return false;
    }
    const uint32_t count = m_pDirect3D->GetAdapterModeCount(0);
    for (uint32_t i = 0; i < count; ++i) {
        Gpu::DisplayMode mode;
        if (Gpu::Succeeded(m_pDirect3D->EnumAdapterModes(0, i, &mode)) &&
            static_cast<int>(mode.Width) == width && static_cast<int>(mode.Height) == height) {
            return true;
        }
    }
    return false;
}

Gpu::IPresentTarget* CDirect3D8::GetPresentTarget() const {
    return m_pTarget.get();
}

void CDirect3D8::GetClientSize(int* width, int* height) const {
    m_pTarget->GetClientSize(width, height);
}

CDirect3D8Manager* CDirect3D8Manager::GetInstance() {
    // Built first so that it outlives this registry, whose leftover devices tell it they go.
    CRestore3DResourceManager::GetInstance();
    static CDirect3D8Manager instance;
    return &instance;
}

CDirect3D8Manager::CDirect3D8Manager() {
    ListChanged();
}

CDirect3D8Manager::~CDirect3D8Manager() {
    CCriticalLock lock(&m_Section);
    if (!m_Direct3Ds.empty()) {
        ErrorPrint("CDirect3D8Manager::~CDirect3D8Manager() Direct3Dが解放されずにいるものがあります");
    }
    while (!m_Direct3Ds.empty()) {
        Finalize(m_Direct3Ds.front()->GetHWnd());
    }
}

bool CDirect3D8Manager::Initialize(HWND hWnd) {
    CCriticalLock lock(&m_Section);
    if (GetDirect3D8(hWnd) != nullptr) {
        ErrorPrint("CDirect3DManager::Initialize() hWndにDirect3Dが複数作成されようとしました");
        return false;
    }
    auto direct3D = std::make_unique<CDirect3D8>(hWnd);
    if (!direct3D->_Initialize()) {
        ErrorPrint("CDirect3D8::CDirect3D8() Direct3D作成に失敗しました");
        Platform::Window::MessageBox(
            nullptr,
            "CDirect3D8::CDirect3D8() "
            "Direct3D作成に失敗しました\nDirectX8に対応したデバイスドライバが必要です。",
            "error", Platform::Window::MB_ICONERROR);
    }
    if (direct3D->GetDirect3D() == nullptr) {
        return false;
    }
    m_Direct3Ds.push_back(std::move(direct3D));
    ListChanged();
    return true;
}

void CDirect3D8Manager::Finalize(HWND hWnd) {
    CCriticalLock lock(&m_Section);
    auto found = std::find_if(m_Direct3Ds.begin(), m_Direct3Ds.end(),
                              [hWnd](const std::unique_ptr<CDirect3D8>& d) { return d->GetHWnd() == hWnd; });
    if (found != m_Direct3Ds.end()) {
        // Deleted while still listed: the device's resources look it up while they let go of it, and no
        // thread answers from what it kept before or during the deletion.
        ListChanged();
        delete found->get();
        found->release();
        m_Direct3Ds.erase(found);
        ListChanged();
    }
}

CDirect3D8* CDirect3D8Manager::GetDirect3D8(HWND hWnd) {
    if (hWnd == nullptr) {
        return nullptr;
    }
    KnownDirect3D& known = t_KnownDirect3D;
    if (known.manager == this && known.hWnd == hWnd &&
        known.version == g_ListVersion.load(std::memory_order_acquire)) {
        return known.direct3D;
    }
    CCriticalLock lock(&m_Section);
    auto found = std::find_if(m_Direct3Ds.begin(), m_Direct3Ds.end(),
                              [hWnd](const std::unique_ptr<CDirect3D8>& d) { return d->GetHWnd() == hWnd; });
    known = {g_ListVersion.load(std::memory_order_relaxed), this, hWnd,
             found != m_Direct3Ds.end() ? found->get() : nullptr};
    return known.direct3D;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
