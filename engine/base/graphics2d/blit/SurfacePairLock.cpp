// The locks and checks of the entry points on two surfaces.
#include "engine/base/graphics2d/blit/SurfacePairLock.h"

#include "engine/base/graphics2d/Surface.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

} // namespace

CSurfacePairLock::CSurfacePairLock(ISurface* destination, ISurface* source)
    : m_Destination(destination), m_Source(source), m_DstLock(destination), m_SrcLock(source) {}

bool CSurfacePairLock::CanBlit(const RECT& srcRect, const RECT& clipRect) const {
    return m_Source != nullptr && m_Destination != nullptr && m_Destination->IsCreated() &&
           m_Source->IsCreated() && !IsEmpty(srcRect) && !IsEmpty(clipRect) && m_DstLock.IsLocked() &&
           m_SrcLock.IsLocked();
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
