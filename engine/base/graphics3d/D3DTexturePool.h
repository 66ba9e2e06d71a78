// The device's pool of render-target textures: handed out by size and format, counted, kept for reuse.
#pragma once

#include "engine/base/graphics3d/D3DTexture.h"

#include <cstdint>
#include <list>
#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// A render-target texture of pool DEFAULT with its pool record.
class D3DPooledTexture : public CD3DTexture {
public:
    int32_t m_RefCount = 0;
    // The power-of-two size, 4 bytes per texel whatever the format.
    int32_t m_ByteSize = 0;
    // What was asked for.
    int32_t m_AskedWidth = 0;
    int32_t m_AskedHeight = 0;
    int32_t m_AskedFormat = 0;
    int32_t m_PoolKind = kPoolDefault;
    bool m_RenderTarget = true;
    // Stays listed at count 0, waiting for a request of the same size and format.
    bool m_Keep = false;
};

// Used under the device's lock only.
class CD3DTexturePool {
public:
    CD3DTexturePool() = default;
    CD3DTexturePool(const CD3DTexturePool&) = delete;
    CD3DTexturePool& operator=(const CD3DTexturePool&) = delete;
    // Warns about textures still referenced and releases every one.
    virtual ~CD3DTexturePool();

    void SetLimit(uint32_t limit) { m_Limit = limit; }
    uint32_t GetLimit() const { return m_Limit; }
    uint32_t GetTotal() const { return m_Total; }
    size_t GetCount() const { return m_Textures.size(); }

    // A free texture of that size and format, else a new one while the total is below the limit; its count
    // raised. With "DebugMode" on, keep is ignored.
    CD3DTexture* CreateTexture(int32_t format, bool keep, int width, int height);
    // One reference less; at 0 an entry that is not kept is deleted. The count never goes below 0.
    void ReleaseTexture(CD3DTexture* texture);

private:
    D3DPooledTexture* _FindFreeTexture(int32_t format, int width, int height);
    D3DPooledTexture* _CreateTexture(int32_t format, bool keep, int width, int height);
    void _ReleaseAllTexture();

    std::list<std::unique_ptr<D3DPooledTexture>> m_Textures;
    uint32_t m_Limit = 0;
    uint32_t m_Total = 0;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
