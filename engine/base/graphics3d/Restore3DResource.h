// The device-loss protocol: resources that rebuild themselves around a reset, their per-window registry,
// and the base through which device-bound objects find their device.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/thread/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DDevice;
class CD3DDeviceCaps;

class IRestore3DResource {
public:
    IRestore3DResource() = default;
    // A copy is a new resource: it starts unregistered.
    IRestore3DResource(const IRestore3DResource&) {}
    IRestore3DResource& operator=(const IRestore3DResource&) { return *this; }

    // Before the reset: keep what rebuilding needs, release the Direct3D objects.
    virtual void OnDeviceLost() = 0;
    // After a successful reset: rebuild from what was kept.
    virtual void OnDeviceRestore() = 0;
    // While the device is destroyed: release the Direct3D objects for good.
    virtual void OnDeviceDestroy() = 0;
    virtual ~IRestore3DResource() = default;

private:
    friend class CRestore3DResourceManager;
    // Alive registry entries of this resource, kept by the registry under its lock; read without it so
    // that unregistering a resource that never registered (most released textures) takes no lock.
    std::atomic<int32_t> m_RegistryEntries{0};
};

// For the calling thread's window; registering a registered pair or removing an unknown resource does
// nothing.
void RegisterRestore3DResource(IRestore3DResource* resource);
void UnregisterRestore3DResource(IRestore3DResource* resource);

struct Restore3DEntry {
    IRestore3DResource* resource = nullptr;
    HWND hWnd = nullptr;
    bool alive = true;
};

// Registrations made while a notification runs wait in the pending list until it ends; removals of other
// resources made meanwhile only mark the entry, and a resource never disturbs its own entry while it is
// being notified, so a resource may release and rebuild itself inside its callback.
class CRestore3DResourceManager {
public:
    static CRestore3DResourceManager* GetInstance();

    void NotifyDeviceLost(HWND hWnd);
    void NotifyDeviceRestore(HWND hWnd);
    void NotifyDeviceDestroy(HWND hWnd);

    void _Add(IRestore3DResource* resource, HWND hWnd);
    void _Remove(IRestore3DResource* resource);

    // Alive registrations of the resource, pending ones included.
    int CountEntries(IRestore3DResource* resource);

private:
    void _Notify(HWND hWnd, void (IRestore3DResource::*operation)());

    std::vector<Restore3DEntry> m_Entries;
    std::vector<Restore3DEntry> m_Pending;
    bool m_Notifying = false;
    IRestore3DResource* m_Current = nullptr;
    Thread::CCriticalSection m_Section;
};

// The base of every device-bound object: it keeps no device, it looks the device up each time.
class CD3DDeviceReference {
public:
    virtual ~CD3DDeviceReference() = default;

    // Of the calling thread's window; null when the thread has no window or the window no Direct3D object.
    static CD3DDevice* GetDevice();
    static CD3DDeviceCaps* GetDeviceCaps();
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
