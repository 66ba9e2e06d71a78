// A vertex buffer that survives device loss (created again empty: its users refill it before drawing).
#pragma once

#include "engine/base/graphics3d/Restore3DResource.h"

#include <cstdint>

namespace Platform::Gpu {
class CVertexBuffer;
}

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class ID3DVertexBuffer {
public:
    virtual void Release() = 0;
    virtual ~ID3DVertexBuffer() = default;
};

class CD3DVertexBuffer : public ID3DVertexBuffer, public CD3DDeviceReference, public IRestore3DResource {
public:
    CD3DVertexBuffer() = default;
    CD3DVertexBuffer(const CD3DVertexBuffer&) = delete;
    CD3DVertexBuffer& operator=(const CD3DVertexBuffer&) = delete;
    ~CD3DVertexBuffer() override;

    // Takes effect at the next Create.
    virtual void SetAutoRestore(bool autoRestore) { m_AutoRestore = autoRestore; }
    virtual bool IsAutoRestore() { return m_AutoRestore; }

    // Dynamic wins over write-only. Registers for restore when auto-restore is on.
    bool Create(uint32_t vertexSize, uint32_t fvf, uint32_t vertexCount, bool dynamic, bool writeOnly,
                int32_t pool);
    // Unbinds the buffer when the device streams from it, and unregisters it.
    void Release() override;
    // The whole buffer, discarding it when dynamic; false without a buffer or when locked.
    bool Lock();
    void Unlock();

    uint8_t* GetData() { return m_pData; }
    Platform::Gpu::CVertexBuffer* GetVertexBuffer() { return m_pBuffer; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetVertexCount() const { return m_VertexCount; }

    void OnDeviceLost() override;
    void OnDeviceRestore() override;
    void OnDeviceDestroy() override;

private:
    struct Parameters {
        uint32_t vertexSize = 0;
        uint32_t vertexCount = 0;
        uint32_t fvf = 0;
        uint32_t usage = 0;
        int32_t pool = 0;
    };

    Platform::Gpu::CVertexBuffer* m_pBuffer = nullptr;
    uint32_t m_VertexSize = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_Fvf = 0;
    uint32_t m_Usage = 0;
    int32_t m_Pool = 0;
    bool m_AutoRestore = true;
    uint8_t* m_pData = nullptr;
    bool m_Saved = false;
    Parameters m_SavedParameters;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
