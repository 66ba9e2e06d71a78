// The capabilities of a window's Direct3D device, the texture memory figures, and the running count of
// texture bytes in use.
#pragma once

#include "engine/base/thread/CriticalSection.h"
#include "platform/gpu/Caps.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;

class CDirect3D8;

// Memory thresholds of the engine, in bytes.
inline constexpr uint32_t kVSyncTextureMemory = 0x5000000;

class CD3DDeviceCaps {
public:
    // Reads the memory figures and the HAL capabilities of adapter 0 and writes the system report. Without
    // pixel shaders both memory figures are held at 32 at most, so every memory threshold reads as unmet.
    explicit CD3DDeviceCaps(CDirect3D8* owner);
    CD3DDeviceCaps(const CD3DDeviceCaps&) = delete;
    CD3DDeviceCaps& operator=(const CD3DDeviceCaps&) = delete;
    // Waits for the system report to be written out.
    virtual ~CD3DDeviceCaps();

    // Whether the current display format allows the texture format with render-target usage, depth-stencil
    // usage or none; a refusal is logged.
    bool IsTextureFormat(int32_t format, bool renderTarget, bool depthStencil);
    // Major version at least 1 and minor version at least the given one.
    bool IsPixelShaderVersion(uint32_t minor) const;

    const Gpu::DeviceCaps& GetCaps() const { return m_Caps; }
    uint32_t GetMaxTextureWidth() const { return m_Caps.MaxTextureWidth; }
    uint32_t GetMaxTextureHeight() const { return m_Caps.MaxTextureHeight; }
    uint32_t GetTextureCaps() const { return m_Caps.TextureCaps; }
    uint32_t GetMaxTextureBlendStages() const { return m_Caps.MaxTextureBlendStages; }
    uint32_t GetTotalTextureMemory() const { return m_TotalTextureMemory; }
    uint32_t GetFreeTextureMemory() const { return m_FreeTextureMemory; }

    // The texture bytes in use, changed and read under the caps' own lock.
    void AddTextureBytes(uint32_t bytes);
    void SubTextureBytes(uint32_t bytes);
    uint32_t GetTextureBytes();
    Thread::CCriticalSection* GetSection() { return &m_Section; }

private:
    uint32_t m_Adapter = 0;
    Gpu::DeviceType m_DeviceType = Gpu::DeviceType::Hal;
    CDirect3D8* m_pOwner;
    Gpu::DeviceCaps m_Caps{};
    uint32_t m_TotalTextureMemory = 0;
    uint32_t m_FreeTextureMemory = 0;
    uint32_t m_TextureBytes = 0;
    Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
