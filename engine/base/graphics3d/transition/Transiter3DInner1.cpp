// The copy driver: tiled pictures filled from the render target.
#include "engine/base/graphics3d/transition/Transiter3DInner1.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Auxiliary::ErrorPrint;

namespace {

bool NeedsGoes(int type) {
    return type == TRANS_DRAW_GOES || type == TRANS_DRAW_COMES || type == TRANS_DRAW_GOES_COMES;
}

bool NeedsComes(int type) {
    return type == TRANS_DRAW_COMES || type == TRANS_DRAW_GOES_COMES;
}

} // namespace

CTransiter3DInner1::~CTransiter3DInner1() {
    Release();
}

bool CTransiter3DInner1::Create(int32_t number) {
    if (!_CreateTrans(number)) {
        return false;
    }
    const int type = _GetDrawType();
    if (!NeedsGoes(type)) {
        return true;
    }
    CD3DDevice* device = GetDevice();
    int width = 0, height = 0;
    if (device != nullptr) {
        device->GetBackBufferSize(&width, &height);
    }
    const bool made =
        device != nullptr && m_Goes.Create(width, height, kBackBufferFormat, kPoolDefault, false) &&
        (!NeedsComes(type) || m_Comes.Create(width, height, kBackBufferFormat, kPoolDefault, false));
    if (!made) {
        ErrorPrint("CTransiter3DInner1::Create() レンダリングテクスチャ作成失敗");
        Release();
        return false;
    }
    return true;
}

bool CTransiter3DInner1::_CopyTarget(CTextureMulti* picture) {
    CD3DDevice* device = GetDevice();
    CD3DSurface target;
    if (device == nullptr || !target.Attach(device->GetRenderTargetSurface())) {
        return false;
    }
    const Graphics2D::SIZE size = target.GetSize();
    return picture->CopyFromSurface(&target, 0, 0, 0, 0, size.cx, size.cy);
}

bool CTransiter3DInner1::EndGoes() {
    const int type = _GetDrawType();
    if (type < 0) {
        return false;
    }
    return !NeedsGoes(type) || _CopyTarget(&m_Goes);
}

bool CTransiter3DInner1::EndComes() {
    return !NeedsComes(_GetDrawType()) || _CopyTarget(&m_Comes);
}

bool CTransiter3DInner1::Draw(int32_t progress) {
    if (!IsCreate()) {
        return true;
    }
    if (_GetDrawType() == TRANS_DRAW_COMES) {
        m_Goes.Draw(0.0f, 0.0f, 0xFFFFFFFF);
    }
    return _DrawTrans(GetDevice(), &m_Goes, &m_Comes, progress);
}

void CTransiter3DInner1::Release() {
    m_Goes.Release();
    m_Comes.Release();
    _ReleaseTrans();
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
