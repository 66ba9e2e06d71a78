// A buffer of vertices for the device's stream.
#include "platform/gpu/VertexBuffer.h"

namespace Platform::Gpu {

CVertexBuffer::CVertexBuffer(CDevice* device, std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                             Pool pool)
    : CResource(device, pool, nullptr), m_Data(length), m_Usage(usage), m_Fvf(fvf) {}

CVertexBuffer::~CVertexBuffer() = default;

void CVertexBuffer::_Invalidate() {
    m_Data = {};
    m_Valid = false;
    m_Locked = false;
}

HResult CVertexBuffer::Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data, std::uint32_t) {
    std::lock_guard lock(_Mutex());
    if (data == nullptr || !m_Valid || m_Locked || offset > m_Data.size() || size > m_Data.size() - offset) {
        return Result::InvalidCall;
    }
    *data = m_Data.data() + offset;
    m_Locked = true;
    return Result::Ok;
}

HResult CVertexBuffer::Unlock() {
    std::lock_guard lock(_Mutex());
    if (!m_Locked) {
        return Result::InvalidCall;
    }
    m_Locked = false;
    return Result::Ok;
}

HResult CVertexBuffer::GetDesc(VertexBufferDesc* desc) {
    std::lock_guard lock(_Mutex());
    if (desc == nullptr) {
        return Result::InvalidCall;
    }
    desc->Type = ResourceType::VertexBuffer;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->Size = static_cast<std::uint32_t>(m_Data.size());
    desc->FVF = m_Fvf;
    return Result::Ok;
}

} // namespace Platform::Gpu
