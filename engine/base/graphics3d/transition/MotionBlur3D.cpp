// The motion blur.
#include "engine/base/graphics3d/transition/MotionBlur3D.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

CMotionBlur3D::~CMotionBlur3D() {
    UnregisterRestore3DResource(this);
    Release();
}

bool CMotionBlur3D::_Create() {
    _ReleaseTexture();
    CD3DDevice* device = GetDevice();
    if (device != nullptr) {
        int width = 0, height = 0;
        device->GetBackBufferSize(&width, &height);
        m_pTexture = device->CreatePoolTexture(kBackBufferFormat, true, width, height);
    }
    if (m_pTexture == nullptr) {
        Auxiliary::ErrorPrint("CMotionBlur3D::_Create() レンダリングテクスチャ作成失敗");
        return false;
    }
    return true;
}

void CMotionBlur3D::_ReleaseTexture() {
    if (m_pTexture != nullptr) {
        // Without the device its pool, and the picture with it, is gone already.
        if (CD3DDevice* device = GetDevice()) {
            device->ReleasePoolTexture(m_pTexture);
        }
        m_pTexture = nullptr;
    }
    m_Rebuild = false;
}

void CMotionBlur3D::Release() {
    _ReleaseTexture();
    m_Level = 0;
    m_Skip = false;
    m_Fade = false;
}

bool CMotionBlur3D::Draw() {
    if (m_pTexture == nullptr) {
        return true;
    }
    CD3DDevice* device = GetDevice();
    if (device == nullptr) {
        return true;
    }
    if (!m_Skip) {
        if (m_Level < 128) {
            m_pTexture->Draw(0, 0, static_cast<uint32_t>(m_Level) << 24 | 0xFFFFFF);
        } else {
            const uint32_t color = static_cast<uint32_t>(m_Level / 2) << 24 | 0xFFFFFF;
            for (int i = 0; i < 3; ++i) {
                m_pTexture->Draw(0, 0, color);
            }
        }
    }
    CD3DSurface target;
    if (target.Attach(device->GetRenderTargetSurface())) {
        const Graphics2D::SIZE size = target.GetSize();
        m_pTexture->CopyFromSurface(&target, 0, 0, 0, 0, size.cx, size.cy);
    }
    m_Skip = false;
    return true;
}

void CMotionBlur3D::OnDeviceLost() {
    if (m_pTexture != nullptr) {
        _ReleaseTexture();
        m_Rebuild = true;
    }
}

void CMotionBlur3D::OnDeviceRestore() {
    if (m_Rebuild) {
        _Create();
        m_Skip = true;
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
