// Scoped lock of one surface around pixel access.
#pragma once

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

class ISurface;

// Locks a non-null surface on construction and unlocks it on destruction only when that lock succeeded.
class CSurfaceLocker {
public:
    explicit CSurfaceLocker(ISurface* surface);
    CSurfaceLocker(const CSurfaceLocker&) = delete;
    CSurfaceLocker& operator=(const CSurfaceLocker&) = delete;
    virtual ~CSurfaceLocker();

    bool IsLocked() const { return m_Locked; }

private:
    ISurface* m_Surface;
    bool m_Locked = false;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
