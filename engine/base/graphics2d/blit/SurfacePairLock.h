// The locks and checks every entry point on two surfaces makes before it touches a pixel.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics2d/SurfaceLocker.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

class ISurface;

// Locks the destination, then the source (a null surface is not locked), for the life of the object; the
// source unlocks first, and only what was locked.
class CSurfacePairLock {
public:
    CSurfacePairLock(ISurface* destination, ISurface* source);

    // Both surfaces present and created, srcRect and clipRect not empty, both locks held.
    bool CanBlit(const RECT& srcRect, const RECT& clipRect) const;

private:
    ISurface* m_Destination;
    ISurface* m_Source;
    CSurfaceLocker m_DstLock;
    CSurfaceLocker m_SrcLock;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
