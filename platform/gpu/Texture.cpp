// A texture of one level.
#include "platform/gpu/Texture.h"

#include "platform/gpu/Surface.h"

namespace Platform::Gpu {

CTexture::CTexture(CDevice* device, Format format, int width, int height, Pool pool, std::uint32_t usage)
    : CResource(device, pool, nullptr),
      m_Level(new CSurface(device, this, format, width, height, pool, usage)) {}

CTexture::~CTexture() {
    delete m_Level;
}

void CTexture::_Invalidate() {
    m_Level->_Invalidate();
    m_Valid = false;
}

std::uint32_t CTexture::GetLevelCount() {
    return 1;
}

HResult CTexture::GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) {
    if (level != 0) {
        return Result::InvalidCall;
    }
    return m_Level->GetDesc(desc);
}

HResult CTexture::GetSurfaceLevel(std::uint32_t level, CSurface** surface) {
    std::lock_guard lock(_Mutex());
    if (level != 0 || surface == nullptr || !m_Valid) {
        return Result::InvalidCall;
    }
    m_Level->AddRef();
    *surface = m_Level;
    return Result::Ok;
}

HResult CTexture::LockRect(std::uint32_t level, LockedRect* locked, const Rect* rect, std::uint32_t flags) {
    if (level != 0) {
        return Result::InvalidCall;
    }
    return m_Level->LockRect(locked, rect, flags);
}

HResult CTexture::UnlockRect(std::uint32_t level) {
    if (level != 0) {
        return Result::InvalidCall;
    }
    return m_Level->UnlockRect();
}

} // namespace Platform::Gpu
