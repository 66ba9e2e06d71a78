// The device capabilities, the texture memory figures and the system report at creation.
#include "engine/base/graphics3d/D3DDeviceCaps.h"

#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "engine/base/graphics3d/SystemReport.h"
#include "engine/base/graphics3d/TextureVideoMemory.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Auxiliary::ErrorPrint;
using Thread::CCriticalLock;

// Gathers what the engine knows of the graphics card and keeps the running count of texture bytes.
// The constructor reads the memory figures first, so they stand even when Direct3D is absent or
// the capability query fails; m_Caps then stays zeroed and no pixel shader version is reported.
// The report is handed the figures as read, and only afterwards are they capped at 32 on a card
// without pixel shaders. The byte count has its own lock and is independent of the rest.
CD3DDeviceCaps::CD3DDeviceCaps(CDirect3D8* owner) : m_pOwner(owner) {
    if (m_pOwner == nullptr) {
        return;
    }
    GetTextureVideoMemory(&m_TotalTextureMemory, &m_FreeTextureMemory);
    Gpu::CDirect3D* direct3D = m_pOwner->GetDirect3D();
    if (direct3D == nullptr) {
        return;
    }
    Gpu::DeviceCaps caps;
    const Gpu::HResult result = direct3D->GetDeviceCaps(m_Adapter, m_DeviceType, &caps);
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DDeviceCaps::CD3DDeviceCaps() GetDeviceCaps()に失敗[APIReturnValue:%s]",
                   HResultToString(result).c_str());
        return;
    }
    m_Caps = caps;
    WriteSystemReport(Auxiliary::CollapseBackslashes(AppFrame::GetUserDataDirectory() + "\\" + "info.txt"),
                      m_pOwner, m_Caps, m_TotalTextureMemory, m_FreeTextureMemory);
    if (!IsPixelShaderVersion(0)) {
        m_TotalTextureMemory = std::min(m_TotalTextureMemory, 32u);
        m_FreeTextureMemory = std::min(m_FreeTextureMemory, 32u);
    }
}

CD3DDeviceCaps::~CD3DDeviceCaps() {
    WaitForSystemReport();
}

// The display format is queried on each call and not kept, so the answer fits the mode in force
// now. With both flags set, renderTarget wins and depthStencil is ignored.
bool CD3DDeviceCaps::IsTextureFormat(int32_t format, bool renderTarget, bool depthStencil) {
    Gpu::CDirect3D* direct3D = m_pOwner != nullptr ? m_pOwner->GetDirect3D() : nullptr;
    if (direct3D == nullptr) {
        return false;
    }
    Gpu::DisplayMode display;
    Gpu::HResult result = direct3D->GetAdapterDisplayMode(m_Adapter, &display);
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DDeviceCaps::IsTextureFormat() GetAdapterDisplayMode()に失敗[APIReturnValue:%s]",
                   HResultToString(result).c_str());
        return false;
    }
    const uint32_t usage = renderTarget   ? Gpu::Usage::RenderTarget
                           : depthStencil ? Gpu::Usage::DepthStencil
                                          : 0;
    result = direct3D->CheckDeviceFormat(m_Adapter, m_DeviceType, display.Format, usage,
                                         Gpu::ResourceType::Texture, static_cast<Gpu::Format>(format));
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DDeviceCaps::IsTextureFormat() CheckDeviceFormat()に失敗[APIReturnValue:%s]",
                   HResultToString(result).c_str());
        return false;
    }
    return true;
}

// The low word holds the version, major in bits 8 to 15 and minor in bits 0 to 7: 0xFFFF0104 gives
// major 1 and minor 4, so a minor of 4 passes and 5 does not.
bool CD3DDeviceCaps::IsPixelShaderVersion(uint32_t minor) const {
    const uint32_t major = (m_Caps.PixelShaderVersion >> 8) & 0xFF;
    return major >= 1 && (m_Caps.PixelShaderVersion & 0xFF) >= minor;
}

void CD3DDeviceCaps::AddTextureBytes(uint32_t bytes) {
    CCriticalLock lock(&m_Section);
    m_TextureBytes += bytes;
}

// The count is unsigned, so subtract just what AddTextureBytes was given; going below zero would
// wrap to a huge figure.
void CD3DDeviceCaps::SubTextureBytes(uint32_t bytes) {
    CCriticalLock lock(&m_Section);
    m_TextureBytes -= bytes;
}

uint32_t CD3DDeviceCaps::GetTextureBytes() {
    CCriticalLock lock(&m_Section);
    return m_TextureBytes;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
