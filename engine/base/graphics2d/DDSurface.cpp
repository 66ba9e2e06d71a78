// The software surface over an off-screen surface.
#include "engine/base/graphics2d/DDSurface.h"

#include "engine/base/graphics2d/DirectDrawSurface.h"
#include "engine/base/graphics2d/SurfaceManager.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

CDDSurface::CDDSurface(CDirectDraw* directDraw)
    : m_pSurface(std::make_unique<CDirectDrawSurface>(directDraw)) {}

CDDSurface::~CDDSurface() {
    Release();
}

void CDDSurface::_ReleaseStorage() {
    m_pSurface->Release();
}

bool CDDSurface::IsCreated() {
    return m_pSurface->IsCreated();
}

int CDDSurface::GetSurfaceType() {
    return SURFACE_TYPE_DIRECT_DRAW;
}

HDC CDDSurface::GetDC() {
    return m_pSurface->GetDC();
}

void CDDSurface::ReleaseDC() {
    m_pSurface->ReleaseDC();
}

bool CDDSurface::Lock() {
    return m_pSurface->Lock();
}

void CDDSurface::Unlock() {
    m_pSurface->Unlock();
}

uint8_t* CDDSurface::GetBits() {
    return m_pSurface->GetBits();
}

int32_t CDDSurface::GetPitch() {
    return m_pSurface->GetPitch();
}

CDirectDrawSurface* CDDSurface::GetDirectDrawSurface() {
    return m_pSurface.get();
}

bool CDDSurface::Create(int width, int height, bool alphaPlane, bool colorKeyFlag, int32_t format, bool) {
    if (!_SetLayout(width, height, colorKeyFlag, format) ||
        !m_pSurface->CreateSurface(width, height, m_Format) || !_CreateAlphaPlane(alphaPlane)) {
        Release();
        return false;
    }
    CSurfaceManager::GetInstance()->Add(this);
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
