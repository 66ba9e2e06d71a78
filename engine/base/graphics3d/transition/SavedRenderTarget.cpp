// Keeping and putting back the render target.
#include "engine/base/graphics3d/transition/SavedRenderTarget.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

bool CSavedRenderTarget::Save(CD3DDevice* device) {
    if (device == nullptr || !m_Target.Attach(device->GetRenderTargetSurface())) {
        return false;
    }
    m_Depth.Attach(device->GetRenderZBufferSurface());
    m_Viewport = device->GetViewport();
    return true;
}

bool CSavedRenderTarget::Restore(CD3DDevice* device) {
    if (device == nullptr || !m_Target.IsCreated()) {
        return false;
    }
    const bool back = (m_Depth.IsCreated() ? device->SetRenderTargetAndZBuffer(&m_Target, &m_Depth)
                                           : device->SetRenderTarget(&m_Target)) &&
                      device->SetViewport(&m_Viewport);
    m_Target.Release();
    m_Depth.Release();
    return back;
}

bool RenderIntoTexture(CD3DDevice* device, ID3DTexture* texture, int width, int height) {
    const CD3DViewport viewport(0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0.0f,
                                1.0f);
    return device->SetRenderTargetTexture(texture) && device->SetViewport(&viewport);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
