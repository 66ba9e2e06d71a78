// A texture of one level.
#pragma once

#include "platform/gpu/Resource.h"
#include "platform/gpu/Structs.h"

namespace Platform::Gpu {

class CSurface;

// The device does not mip-map: every texture has exactly one level, level 0.
class CTexture : public CResource {
public:
    std::uint32_t GetLevelCount();
    HResult GetLevelDesc(std::uint32_t level, SurfaceDesc* desc);
    // The level's surface, add-referenced (its references count on the texture).
    HResult GetSurfaceLevel(std::uint32_t level, CSurface** surface);
    HResult LockRect(std::uint32_t level, LockedRect* locked, const Rect* rect, std::uint32_t flags);
    HResult UnlockRect(std::uint32_t level);

private:
    friend class CDevice;

    CTexture(CDevice* device, Format format, int width, int height, Pool pool, std::uint32_t usage);
    ~CTexture() override;

    void _Invalidate() override;
    CSurface* _Level() const { return m_Level; }

    CSurface* m_Level;
};

} // namespace Platform::Gpu
