// The scoped surface lock.
#include "engine/base/graphics2d/SurfaceLocker.h"

#include "engine/base/graphics2d/Surface.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

CSurfaceLocker::CSurfaceLocker(ISurface* surface) : m_Surface(surface) {
    if (m_Surface != nullptr) {
        m_Locked = m_Surface->Lock();
    }
}

CSurfaceLocker::~CSurfaceLocker() {
    if (m_Locked) {
        m_Surface->Unlock();
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
