// A buffer of vertices for the device's stream.
#pragma once

#include "platform/gpu/Resource.h"
#include "platform/gpu/Structs.h"

#include <cstdint>
#include <vector>

namespace Platform::Gpu {

class CVertexBuffer : public CResource {
public:
    // offset and size 0 lock the whole buffer; Lock::Discard on a dynamic buffer gives undefined contents.
    HResult Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data, std::uint32_t flags);
    HResult Unlock();
    HResult GetDesc(VertexBufferDesc* desc);

private:
    friend class CDevice;

    CVertexBuffer(CDevice* device, std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool);
    ~CVertexBuffer() override;

    void _Invalidate() override;
    bool _IsUsable() const { return m_Valid && !m_Locked; }
    const std::uint8_t* _Data() const { return m_Data.data(); }
    std::uint32_t _Size() const { return static_cast<std::uint32_t>(m_Data.size()); }

    std::vector<std::uint8_t> m_Data;
    std::uint32_t m_Usage;
    std::uint32_t m_Fvf;
    bool m_Locked = false;
};

} // namespace Platform::Gpu
