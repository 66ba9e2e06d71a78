// The clip viewport around a draw.
#include "engine/base/graphics3d/D3DViewportClip.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "platform/gpu/Surface.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

CD3DViewportClip::CD3DViewportClip(CD3DDevice* device, const Graphics2D::RECT& clip) : m_pDevice(device) {
    if (m_pDevice == nullptr) {
        return;
    }
    m_Saved = m_pDevice->GetViewport();
    Platform::Gpu::SurfaceDesc desc;
    if (Platform::Gpu::CSurface* target = m_pDevice->GetRenderTargetSurface()) {
        target->GetDesc(&desc);
        target->Release();
    }
    // A viewport may not leave the target; what lies outside is not drawn anyway.
    const int32_t left = std::max(clip.left, 0);
    const int32_t top = std::max(clip.top, 0);
    const int32_t right = std::min(clip.right, static_cast<int32_t>(desc.Width));
    const int32_t bottom = std::min(clip.bottom, static_cast<int32_t>(desc.Height));
    if (right <= left || bottom <= top) {
        m_Empty = true;
        return;
    }
    const CD3DViewport viewport(static_cast<uint32_t>(left), static_cast<uint32_t>(top),
                                static_cast<uint32_t>(right - left), static_cast<uint32_t>(bottom - top),
                                m_Saved.MinZ, m_Saved.MaxZ);
    m_Visible = m_pDevice->SetViewport(&viewport);
}

CD3DViewportClip::~CD3DViewportClip() {
    if (m_Visible) {
        m_pDevice->SetViewport(&m_Saved);
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
