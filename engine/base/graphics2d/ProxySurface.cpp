// The proxy surface.
#include "engine/base/graphics2d/ProxySurface.h"

#include "engine/base/graphics2d/DDSurface.h"
#include "engine/base/graphics2d/DIB.h"
#include "engine/base/graphics2d/DirectDraw.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

CSurface::~CSurface() {
    Release();
}

void CSurface::_CreateSurface(bool needDC) {
    m_pSurface.reset();
    CDirectDraw* directDraw =
        m_PreferDirectDraw ? CDirectDrawManager::GetInstance()->GetDirectDraw(GetHWnd()) : nullptr;
    if (directDraw != nullptr) {
        m_pSurface = std::make_unique<CDDSurface>(directDraw);
    } else if (needDC) {
        m_pSurface = std::make_unique<CDIBSection>();
    } else {
        m_pSurface = std::make_unique<CDIB>();
    }
    m_pSurface->SetHWnd(GetHWnd());
    m_pSurface->SetAutoRestore(IsAutoRestore());
}

void CSurface::Release() {
    m_pSurface.reset();
}

bool CSurface::IsCreated() {
    return m_pSurface != nullptr && m_pSurface->IsCreated();
}

bool CSurface::IsColorKeyEnabled() {
    return m_pSurface != nullptr && m_pSurface->IsColorKeyEnabled();
}

bool CSurface::HasAlphaPlane() {
    return m_pSurface != nullptr && m_pSurface->HasAlphaPlane();
}

SIZE CSurface::GetSize() {
    return m_pSurface != nullptr ? m_pSurface->GetSize() : SIZE{};
}

int32_t CSurface::GetFormat() {
    return m_pSurface != nullptr ? m_pSurface->GetFormat() : 0;
}

HBITMAP CSurface::GetHBitmap() {
    return m_pSurface != nullptr ? m_pSurface->GetHBitmap() : nullptr;
}

int CSurface::GetSurfaceType() {
    return SURFACE_TYPE_PROXY;
}

HDC CSurface::GetDC() {
    return m_pSurface != nullptr ? m_pSurface->GetDC() : nullptr;
}

void CSurface::ReleaseDC() {
    if (m_pSurface != nullptr) {
        m_pSurface->ReleaseDC();
    }
}

bool CSurface::Lock() {
    return m_pSurface != nullptr && m_pSurface->Lock();
}

void CSurface::Unlock() {
    if (m_pSurface != nullptr) {
        m_pSurface->Unlock();
    }
}

uint8_t* CSurface::GetBits() {
    return m_pSurface != nullptr ? m_pSurface->GetBits() : nullptr;
}

uint8_t* CSurface::GetAlphaBits() {
    return m_pSurface != nullptr ? m_pSurface->GetAlphaBits() : nullptr;
}

int32_t CSurface::GetPitch() {
    return m_pSurface != nullptr ? m_pSurface->GetPitch() : 0;
}

int32_t CSurface::GetAlphaPitch() {
    return m_pSurface != nullptr ? m_pSurface->GetAlphaPitch() : 0;
}

bool CSurface::Restore() {
    return m_pSurface != nullptr && m_pSurface->Restore();
}

bool CSurface::Create(int width, int height, bool alphaPlane, bool colorKeyFlag, int32_t format,
                      bool needDC) {
    Release();
    _CreateSurface(needDC);
    if (!m_pSurface->Create(width, height, alphaPlane, colorKeyFlag, format, needDC)) {
        Release();
        return false;
    }
    return true;
}

bool CSurface::Load(const std::string& path, bool colorKeyFlag, int32_t format, bool needDC) {
    Release();
    _CreateSurface(needDC);
    if (!m_pSurface->Load(path, colorKeyFlag, format, needDC)) {
        Release();
        return false;
    }
    return true;
}

void CSurface::SetPreferDirectDraw(bool prefer) {
    m_PreferDirectDraw = prefer;
}

ISurfaceImage* CSurface::GetSurface() {
    return m_pSurface.get();
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
