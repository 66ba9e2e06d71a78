// The draw frame of an application.
#include "engine/base/graphics3d/Direct3DDrawFrame.h"

#include "engine/base/appframe/AppManager.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/Direct3D8.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

CDirect3DDrawFrame::~CDirect3DDrawFrame() {
    Destroy();
}

void CDirect3DDrawFrame::Destroy() {
    if (m_pDirect3D != nullptr) {
        CDirect3D8Manager::GetInstance()->Finalize(m_hWnd);
    }
    m_hWnd = nullptr;
    m_pDirect3D = nullptr;
}

bool CDirect3DDrawFrame::Create() {
    m_hWnd = AppFrame::CAppManager::GetHWnd();
    if (m_hWnd == nullptr || !CDirect3D8Manager::GetInstance()->Initialize(m_hWnd)) {
        return false;
    }
    m_pDirect3D = CDirect3D8Manager::GetInstance()->GetDirect3D8(m_hWnd);
    return m_pDirect3D != nullptr;
}

CD3DDevice* CDirect3DDrawFrame::GetDevice() {
    return m_pDirect3D != nullptr ? m_pDirect3D->GetDevice() : nullptr;
}

bool CDirect3DDrawFrame::_RestoreIfLost() {
    if (IsDeviceLost()) {
        RestoreDevice();
    }
    return false;
}

bool CDirect3DDrawFrame::Clear(uint32_t color) {
    CD3DDevice* device = GetDevice();
    if (device == nullptr) {
        return false;
    }
    const bool target = device->ClearTarget(color);
    // Without a depth buffer there is nothing to clear, which is no failure.
    const bool depth = device->ClearZBuffer(1.0f) || !device->HasZBuffer();
    return target && depth;
}

bool CDirect3DDrawFrame::BeginScene() {
    CD3DDevice* device = GetDevice();
    return device != nullptr && (device->BeginScene() || _RestoreIfLost());
}

bool CDirect3DDrawFrame::EndScene() {
    CD3DDevice* device = GetDevice();
    return device != nullptr && device->EndScene();
}

bool CDirect3DDrawFrame::PresentRect(const Platform::Gpu::Rect& rect) {
    CD3DDevice* device = GetDevice();
    return device != nullptr && (device->Present(rect) || _RestoreIfLost());
}

bool CDirect3DDrawFrame::Present() {
    CD3DDevice* device = GetDevice();
    return device != nullptr && (device->Present() || _RestoreIfLost());
}

bool CDirect3DDrawFrame::IsDeviceLost() {
    CD3DDevice* device = GetDevice();
    return device != nullptr && device->IsDeviceLost();
}

bool CDirect3DDrawFrame::RestoreDevice() {
    CD3DDevice* device = GetDevice();
    return device != nullptr && device->RestoreDevice();
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
