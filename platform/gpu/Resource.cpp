// Base of the objects a device makes: surfaces, textures and vertex buffers.
#include "platform/gpu/Resource.h"

#include "platform/gpu/Device.h"

namespace Platform::Gpu {

CResource::CResource(CDevice* device, Pool pool, CUnknown* container)
    : m_Device(device), m_Container(container), m_Pool(pool) {
    if (m_Container == nullptr) {
        m_Device->AddRef();
        m_Device->_Register(this);
    }
}

CResource::~CResource() {
    m_Device->_Forget(this);
    if (m_Container == nullptr) {
        m_Device->Release();
    }
}

std::uint32_t CResource::AddRef() {
    return m_Container != nullptr ? m_Container->AddRef() : CUnknown::AddRef();
}

std::uint32_t CResource::Release() {
    return m_Container != nullptr ? m_Container->Release() : CUnknown::Release();
}

HResult CResource::GetDevice(CDevice** device) {
    if (device == nullptr) {
        return Result::InvalidCall;
    }
    m_Device->AddRef();
    *device = m_Device;
    return Result::Ok;
}

CDeviceMutex& CResource::_Mutex() const {
    return m_Device->m_Mutex;
}

} // namespace Platform::Gpu
