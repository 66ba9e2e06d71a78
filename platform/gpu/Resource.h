// Base of the objects a device makes: surfaces, textures and vertex buffers.
#pragma once

#include "platform/gpu/Constants.h"
#include "platform/gpu/DeviceMutex.h"
#include "platform/gpu/Result.h"
#include "platform/gpu/Unknown.h"

#include <mutex>

namespace Platform::Gpu {

class CDevice;

// A resource made on its own holds a reference to its device, so the device outlives it. A part of
// another object (a texture's level, the back buffer) counts its references on that object instead.
// Every operation runs under the device's lock.
class CResource : public CUnknown {
public:
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // The device, add-referenced.
    HResult GetDevice(CDevice** device);

    Pool GetPool() const { return m_Pool; }

protected:
    CResource(CDevice* device, Pool pool, CUnknown* container);
    ~CResource() override;

    CDeviceMutex& _Mutex() const;

    CDevice* const m_Device;
    CUnknown* const m_Container;
    const Pool m_Pool;
    // Cleared when a reset of the device drops the resource's contents (default pool).
    bool m_Valid = true;
    // Texture memory the resource takes from the device's budget.
    std::uint64_t m_Bytes = 0;

private:
    friend class CDevice;
    virtual void _Invalidate() = 0;
};

} // namespace Platform::Gpu
