// The device-loss registry and the device lookup of device-bound objects.
#include "engine/base/graphics3d/Restore3DResource.h"

#include "engine/base/appframe/AppManager.h"
#include "engine/base/graphics3d/Direct3D8.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using AppFrame::CAppManager;
using Thread::CCriticalLock;

// The window is read here, at the call, so the entry stays tied to the window of the thread that
// registered and answers to notifications for that window alone.
void RegisterRestore3DResource(IRestore3DResource* resource) {
    CRestore3DResourceManager::GetInstance()->_Add(resource, CAppManager::GetHWnd());
}

void UnregisterRestore3DResource(IRestore3DResource* resource) {
    CRestore3DResourceManager::GetInstance()->_Remove(resource);
}

CRestore3DResourceManager* CRestore3DResourceManager::GetInstance() {
    static CRestore3DResourceManager instance;
    return &instance;
}

namespace {

// The key is the pair: one resource under two windows is two entries, while an entry already
// marked dead does not stop a new registration.
bool HasAlive(const std::vector<Restore3DEntry>& entries, IRestore3DResource* resource, HWND hWnd) {
    return std::any_of(entries.begin(), entries.end(), [&](const Restore3DEntry& entry) {
        return entry.alive && entry.resource == resource && entry.hWnd == hWnd;
    });
}

} // namespace

void CRestore3DResourceManager::_Add(IRestore3DResource* resource, HWND hWnd) {
    if (resource == nullptr) {
        return;
    }
    CCriticalLock lock(&m_Section);
    // The flag is set and cleared under the lock, so finding it true here means this call comes
    // from inside a callback of _Notify on the same thread. The lock therefore has to be
    // re-entrant.
    if (m_Notifying) {
        if (resource == m_Current || HasAlive(m_Entries, resource, hWnd) ||
            HasAlive(m_Pending, resource, hWnd)) {
            return;
        }
        m_Pending.push_back({resource, hWnd, true});
        // The count covers both lists, so the early return in _Remove also sees registrations that
        // are still pending.
        ++resource->m_RegistryEntries;
        return;
    }
    if (!HasAlive(m_Entries, resource, hWnd)) {
        m_Entries.push_back({resource, hWnd, true});
        ++resource->m_RegistryEntries;
    }
}

void CRestore3DResourceManager::_Remove(IRestore3DResource* resource) {
    // A resource without an entry has nothing to remove, and most removals are of such resources. A
    // registration racing on another thread is then ordered after this removal, as the lock could order it.
    if (resource == nullptr || resource->m_RegistryEntries.load(std::memory_order_acquire) == 0) {
        return;
    }
    CCriticalLock lock(&m_Section);
    auto matches = [resource](const Restore3DEntry& entry) { return entry.resource == resource; };
    // Outside a notification one call takes out one entry, the first found. A resource registered
    // under two windows has a count of 2 and 1 remains after the call.
    if (!m_Notifying) {
        auto found = std::find_if(m_Entries.begin(), m_Entries.end(), matches);
        if (found != m_Entries.end()) {
            m_Entries.erase(found);
            --resource->m_RegistryEntries;
        }
        return;
    }
    if (resource == m_Current) {
        return;
    }
    // The entry is marked and not erased, because an erase would shift the indices that _Notify is
    // walking.
    auto found = std::find_if(m_Entries.begin(), m_Entries.end(),
                              [&](const Restore3DEntry& entry) { return entry.alive && matches(entry); });
    if (found != m_Entries.end()) {
        found->alive = false;
        --resource->m_RegistryEntries;
    }
    // A resource that goes away must not be called once its pending registration joins the list.
    resource->m_RegistryEntries -= static_cast<int32_t>(std::erase_if(m_Pending, matches));
}

int CRestore3DResourceManager::CountEntries(IRestore3DResource* resource) {
    CCriticalLock lock(&m_Section);
    auto alive = [resource](const Restore3DEntry& entry) {
        return entry.alive && entry.resource == resource;
    };
    return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(), alive) +
                            std::count_if(m_Pending.begin(), m_Pending.end(), alive));
}

void CRestore3DResourceManager::NotifyDeviceLost(HWND hWnd) {
    _Notify(hWnd, &IRestore3DResource::OnDeviceLost);
}

void CRestore3DResourceManager::NotifyDeviceRestore(HWND hWnd) {
    _Notify(hWnd, &IRestore3DResource::OnDeviceRestore);
}

void CRestore3DResourceManager::NotifyDeviceDestroy(HWND hWnd) {
    _Notify(hWnd, &IRestore3DResource::OnDeviceDestroy);
}

// The lock is held across the callbacks, so registrations from other threads wait until the whole
// walk is over.
void CRestore3DResourceManager::_Notify(HWND hWnd, void (IRestore3DResource::*operation)()) {
    CCriticalLock lock(&m_Section);
    m_Notifying = true;
    // By index: the callbacks never add to or erase from the main list while it is walked.
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        // Tested at each step, since an earlier callback of this same walk may have marked the
        // entry dead.
        if (!m_Entries[i].alive || m_Entries[i].hWnd != hWnd) {
            continue;
        }
        m_Current = m_Entries[i].resource;
        (m_Current->*operation)();
        m_Current = nullptr;
    }
    m_Notifying = false;
    // Pending entries join after the walk, so a resource registered during a notification does not
    // receive that notification. Their counts were raised in _Add and are left as they are.
    m_Entries.insert(m_Entries.end(), m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
    // The counts of dead entries were already lowered in _Remove, so erasing them here must not
    // lower them again.
    std::erase_if(m_Entries, [](const Restore3DEntry& entry) { return !entry.alive; });
}

CD3DDevice* CD3DDeviceReference::GetDevice() {
    CDirect3D8* direct3D = CDirect3D8Manager::GetInstance()->GetDirect3D8(CAppManager::GetHWnd());
    return direct3D != nullptr ? direct3D->GetDevice() : nullptr;
}

CD3DDeviceCaps* CD3DDeviceReference::GetDeviceCaps() {
    CDirect3D8* direct3D = CDirect3D8Manager::GetInstance()->GetDirect3D8(CAppManager::GetHWnd());
    return direct3D != nullptr ? direct3D->GetDeviceCaps() : nullptr;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
