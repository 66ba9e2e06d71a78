// The restorable vertex buffer.
#include "engine/base/graphics3d/D3DVertexBuffer.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "platform/gpu/VertexBuffer.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Auxiliary::ErrorPrint;
namespace Gpu = Platform::Gpu;

CD3DVertexBuffer::~CD3DVertexBuffer() {
    Release();
}

bool CD3DVertexBuffer::Create(uint32_t vertexSize, uint32_t fvf, uint32_t vertexCount, bool dynamic,
                              bool writeOnly, int32_t pool) {
    Release();
    CD3DDevice* device = GetDevice();
    if (device == nullptr) {
        return false;
    }
    const uint32_t usage = dynamic ? Gpu::Usage::Dynamic : writeOnly ? Gpu::Usage::WriteOnly : 0;
    m_pBuffer = device->CreateVertexBuffer(vertexSize * vertexCount, usage, fvf, pool);
    if (m_pBuffer == nullptr) {
        return false;
    }
    m_VertexSize = vertexSize;
    m_VertexCount = vertexCount;
    m_Fvf = fvf;
    m_Usage = usage;
    m_Pool = pool;
    if (m_AutoRestore) {
        RegisterRestore3DResource(this);
    }
    return true;
}

void CD3DVertexBuffer::Release() {
    Unlock();
    UnregisterRestore3DResource(this);
    CD3DDevice* device = GetDevice();
    if (device != nullptr && device->GetVertexBuffer() == this) {
        device->SetVertexBuffer(nullptr);
    }
    if (m_pBuffer != nullptr) {
        m_pBuffer->Release();
        m_pBuffer = nullptr;
    }
    m_VertexSize = 0;
    m_VertexCount = 0;
    m_Fvf = 0;
    m_Usage = 0;
    m_Pool = 0;
    m_pData = nullptr;
    m_Saved = false;
    m_SavedParameters = Parameters{};
}

bool CD3DVertexBuffer::Lock() {
    if (m_pBuffer == nullptr || m_pData != nullptr) {
        return false;
    }
    const uint32_t flags = (m_Usage & Gpu::Usage::Dynamic) != 0 ? Gpu::Lock::Discard : 0;
    const Gpu::HResult result = m_pBuffer->Lock(0, 0, &m_pData, flags);
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DVertexBuffer::Lock() Lock()に失敗[APIReturnValue：%d]", result);
        m_pData = nullptr;
        return false;
    }
    return true;
}

void CD3DVertexBuffer::Unlock() {
    if (m_pData == nullptr) {
        return;
    }
    const Gpu::HResult result = m_pBuffer->Unlock();
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DVertexBuffer::Unlock() Unlock()に失敗[APIReturnValue：%d]", result);
    }
    m_pData = nullptr;
}

void CD3DVertexBuffer::OnDeviceLost() {
    if (m_pBuffer == nullptr) {
        return;
    }
    const Parameters kept{m_VertexSize, m_VertexCount, m_Fvf, m_Usage, m_Pool};
    Release();
    m_SavedParameters = kept;
    m_Saved = true;
}

void CD3DVertexBuffer::OnDeviceRestore() {
    if (!m_Saved) {
        return;
    }
    const Parameters kept = m_SavedParameters;
    Release();
    Create(kept.vertexSize, kept.fvf, kept.vertexCount, (kept.usage & Gpu::Usage::Dynamic) != 0,
           (kept.usage & Gpu::Usage::WriteOnly) != 0, kept.pool);
}

void CD3DVertexBuffer::OnDeviceDestroy() {
    Release();
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
