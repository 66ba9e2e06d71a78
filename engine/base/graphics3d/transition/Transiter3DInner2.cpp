// The render-target driver: pool textures as pictures, the saved and redirected target, and the rebuild
// after a device reset.
#include "engine/base/graphics3d/transition/Transiter3DInner2.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureSingle.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Auxiliary::ErrorPrint;

namespace {

constexpr uint32_t kCaptureClearColor = 0xFF000000;

} // namespace

CTransiter3DInner2::~CTransiter3DInner2() {
    Release();
}

Platform::Gpu::CSurface* CTransiter3DInner2::_GetDepthBuffer(CD3DDevice* device) {
    return device->GetRenderZBufferSurface();
}

bool CTransiter3DInner2::Create(int32_t number) {
    if (!_CreateTrans(number)) {
        return false;
    }
    const int type = _GetDrawType();
    if (type != TRANS_DRAW_GOES && type != TRANS_DRAW_COMES && type != TRANS_DRAW_GOES_COMES) {
        return true;
    }
    return _CreatePictures(GetDevice());
}

bool CTransiter3DInner2::_CreatePictures(CD3DDevice* device) {
    const int type = _GetDrawType();
    int width = 0, height = 0;
    if (device != nullptr) {
        device->GetBackBufferSize(&width, &height);
        if (type != TRANS_DRAW_COMES) {
            m_pGoes = device->CreatePoolTexture(kBackBufferFormat, true, width, height);
        }
        if (type != TRANS_DRAW_GOES) {
            m_pComes = device->CreatePoolTexture(kBackBufferFormat, true, width, height);
        }
    }
    CD3DTexture* made = type == TRANS_DRAW_COMES ? m_pComes : m_pGoes;
    if (made == nullptr || (type == TRANS_DRAW_GOES_COMES && m_pComes == nullptr)) {
        ErrorPrint("CTransiter3DInner2::Create() レンダリングテクスチャ作成失敗");
        Release();
        return false;
    }
    CD3DSurface depth;
    if (depth.Attach(_GetDepthBuffer(device))) {
        const Graphics2D::SIZE size = made->GetTextureSize();
        if (!m_DepthStencil.CreateDepthStencil(depth.GetFormat(), size.cx, size.cy)) {
            ErrorPrint("CTransiter3DInner2::Create() ZBuffer作成に失敗");
            Release();
            return false;
        }
    }
    return true;
}

bool CTransiter3DInner2::_SaveTarget(CD3DDevice* device) {
    if (!m_SavedTarget.Attach(device->GetRenderTargetSurface())) {
        return false;
    }
    m_SavedDepth.Attach(_GetDepthBuffer(device));
    m_SavedViewport = device->GetViewport();
    return true;
}

bool CTransiter3DInner2::_Redirect(CD3DDevice* device, CD3DTexture* picture) {
    if (picture == nullptr || !picture->AcquireSurface()) {
        return false;
    }
    CD3DSurface* surface = picture->GetSurfaceObject();
    const bool redirected = m_DepthStencil.IsCreated()
                                ? device->SetRenderTargetAndZBuffer(surface, &m_DepthStencil)
                                : device->SetRenderTarget(surface);
    picture->ReleaseSurface();
    if (!redirected) {
        return false;
    }
    const Graphics2D::SIZE size = picture->GetSize();
    const CD3DViewport viewport(0, 0, static_cast<uint32_t>(size.cx), static_cast<uint32_t>(size.cy), 0.0f,
                                1.0f);
    return device->SetViewport(&viewport) && device->ClearTarget(kCaptureClearColor);
}

bool CTransiter3DInner2::_RestoreTarget(CD3DDevice* device) {
    if (device == nullptr) {
        return false;
    }
    bool restored = false;
    if (m_SavedTarget.IsCreated()) {
        restored =
            (m_SavedDepth.IsCreated() ? device->SetRenderTargetAndZBuffer(&m_SavedTarget, &m_SavedDepth)
                                      : device->SetRenderTarget(&m_SavedTarget)) &&
            device->SetViewport(&m_SavedViewport);
    } else {
        restored = device->DefaultRenderTargetAndZBuffer() && device->ApplyViewport();
    }
    if (restored) {
        m_SavedTarget.Release();
        m_SavedDepth.Release();
    }
    return restored;
}

bool CTransiter3DInner2::BeginGoes() {
    const int type = _GetDrawType();
    if (type < 0) {
        return false;
    }
    m_GoesOpen = true;
    if (type != TRANS_DRAW_GOES && type != TRANS_DRAW_GOES_COMES) {
        return true;
    }
    CD3DDevice* device = GetDevice();
    return device != nullptr && _SaveTarget(device) && _Redirect(device, m_pGoes);
}

bool CTransiter3DInner2::EndGoes() {
    m_GoesOpen = false;
    const int type = _GetDrawType();
    if (type < 0) {
        return false;
    }
    return type != TRANS_DRAW_GOES || _RestoreTarget(GetDevice());
}

bool CTransiter3DInner2::BeginComes() {
    const int type = _GetDrawType();
    if (type < 0) {
        return true;
    }
    m_ComesOpen = true;
    if (type != TRANS_DRAW_COMES && type != TRANS_DRAW_GOES_COMES) {
        return true;
    }
    CD3DDevice* device = GetDevice();
    if (device == nullptr) {
        return false;
    }
    // Type 3 keeps the target BeginGoes saved.
    return (type == TRANS_DRAW_GOES_COMES || _SaveTarget(device)) && _Redirect(device, m_pComes);
}

bool CTransiter3DInner2::EndComes() {
    m_ComesOpen = false;
    const int type = _GetDrawType();
    return type < 0 || (type != TRANS_DRAW_COMES && type != TRANS_DRAW_GOES_COMES) ||
           _RestoreTarget(GetDevice());
}

bool CTransiter3DInner2::Draw(int32_t progress) {
    if (!IsCreate()) {
        return true;
    }
    CTextureSingleInD3DWrapperNonOwner goes(m_pGoes);
    CTextureSingleInD3DWrapperNonOwner comes(m_pComes);
    return _DrawTrans(GetDevice(), &goes, &comes, progress);
}

void CTransiter3DInner2::Release() {
    CD3DDevice* device = GetDevice();
    if (m_GoesOpen || m_ComesOpen) {
        _RestoreTarget(device);
        m_GoesOpen = false;
        m_ComesOpen = false;
    }
    if (device != nullptr) {
        if (m_pGoes != nullptr) {
            device->ReleasePoolTexture(m_pGoes);
        }
        if (m_pComes != nullptr) {
            device->ReleasePoolTexture(m_pComes);
        }
    }
    m_pGoes = nullptr;
    m_pComes = nullptr;
    m_SavedTarget.Release();
    m_SavedDepth.Release();
    m_DepthStencil.Release();
    _ReleaseTrans();
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
