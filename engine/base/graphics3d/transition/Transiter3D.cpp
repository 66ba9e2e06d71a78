// The driver facade: the choice of the inner driver and the forwarding to it.
#include "engine/base/graphics3d/transition/Transiter3D.h"

#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/transition/Transiter3DInner1.h"
#include "engine/base/graphics3d/transition/Transiter3DInner2.h"

#include <algorithm>
#include <new>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

bool UsesRenderTargetDriver(uint32_t maxTextureWidth, uint32_t maxTextureHeight) {
    const auto limit = static_cast<uint32_t>(kMaxTextureSide);
    return std::min(maxTextureWidth, limit) >= kRenderTargetDriverMinSide &&
           std::min(maxTextureHeight, limit) >= kRenderTargetDriverMinSide;
}

CTransiter3D::CTransiter3D() {
    CD3DDeviceCaps* caps = GetDeviceCaps();
    if (caps == nullptr || UsesRenderTargetDriver(caps->GetMaxTextureWidth(), caps->GetMaxTextureHeight())) {
        m_pInner.reset(new (std::nothrow) CTransiter3DInner2());
    } else {
        m_pInner.reset(new (std::nothrow) CTransiter3DInner1());
    }
}

CTransiter3D::~CTransiter3D() = default;

void CTransiter3D::SetFactory(ITrans3DFactory* factory) {
    if (m_pInner != nullptr) {
        m_pInner->SetFactory(factory);
    }
}

bool CTransiter3D::Create(int32_t number) {
    return m_pInner != nullptr && m_pInner->Create(number);
}

void CTransiter3D::Release() {
    if (m_pInner != nullptr) {
        m_pInner->Release();
    }
}

bool CTransiter3D::IsCreate() {
    return m_pInner != nullptr && m_pInner->IsCreate();
}

bool CTransiter3D::BeginGoes() {
    return m_pInner != nullptr && m_pInner->BeginGoes();
}

bool CTransiter3D::EndGoes() {
    return m_pInner != nullptr && m_pInner->EndGoes();
}

bool CTransiter3D::BeginComes() {
    return m_pInner != nullptr && m_pInner->BeginComes();
}

bool CTransiter3D::EndComes() {
    return m_pInner != nullptr && m_pInner->EndComes();
}

bool CTransiter3D::Draw(int32_t progress) {
    return m_pInner != nullptr && m_pInner->Draw(progress);
}

CTransiter3DInnerBase::CTransiter3DInnerBase() {
    RegisterRestore3DResource(this);
}

CTransiter3DInnerBase::~CTransiter3DInnerBase() {
    _ReleaseTrans();
    UnregisterRestore3DResource(this);
}

void CTransiter3DInnerBase::SetFactory(ITrans3DFactory* factory) {
    if (factory != m_pFactory) {
        Release();
    }
    m_pFactory = factory;
}

bool CTransiter3DInnerBase::_CreateTrans(int32_t number) {
    Release();
    if (m_pFactory == nullptr) {
        return false;
    }
    m_Number = number;
    m_pTrans = m_pFactory->Create(number);
    if (m_pTrans == nullptr) {
        Release();
        return false;
    }
    return true;
}

void CTransiter3DInnerBase::_ReleaseTrans() {
    if (m_pTrans != nullptr && m_pFactory != nullptr) {
        m_pFactory->Release(m_pTrans);
    }
    m_pTrans = nullptr;
    m_Number = 0;
    m_Rebuild = false;
}

int CTransiter3DInnerBase::_GetDrawType() {
    return m_pTrans != nullptr ? m_pTrans->GetDrawType() : -1;
}

bool CTransiter3DInnerBase::_DrawTrans(CD3DDevice* device, ITexture* goes, ITexture* comes,
                                       int32_t progress) {
    switch (_GetDrawType()) {
    case TRANS_DRAW_NONE:
        return m_pTrans->DrawNone(device, progress);
    case TRANS_DRAW_GOES:
        return m_pTrans->DrawGoes(device, goes, progress);
    case TRANS_DRAW_COMES:
        return m_pTrans->DrawComes(device, comes, progress);
    case TRANS_DRAW_GOES_COMES:
        return m_pTrans->DrawGoesComes(device, goes, comes, progress);
    default:
        return false;
    }
}

void CTransiter3DInnerBase::OnDeviceLost() {
    if (m_pTrans == nullptr) {
        return;
    }
    const int32_t number = m_Number;
    Release();
    m_RebuildNumber = number;
    m_Rebuild = true;
}

void CTransiter3DInnerBase::OnDeviceRestore() {
    if (m_Rebuild) {
        m_Rebuild = false;
        Create(m_RebuildNumber);
    }
}

void CTransiter3DInnerBase::OnDeviceDestroy() {
    Release();
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
