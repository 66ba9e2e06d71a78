// The registry of live auto-restore surfaces.
#include "engine/base/graphics2d/SurfaceManager.h"

#include "engine/base/graphics2d/Surface.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

using Thread::CCriticalLock;

CSurfaceManager* CSurfaceManager::GetInstance() {
    static CSurfaceManager instance;
    return &instance;
}

void CSurfaceManager::Add(ISurface* surface) {
    if (!surface->IsAutoRestore()) {
        return;
    }
    CCriticalLock lock(&m_Section);
    m_Records.push_back({surface, surface->GetHWnd()});
}

void CSurfaceManager::Remove(ISurface* surface) {
    CCriticalLock lock(&m_Section);
    auto found = std::find_if(m_Records.begin(), m_Records.end(),
                              [surface](const Record& record) { return record.surface == surface; });
    if (found != m_Records.end()) {
        m_Records.erase(found);
    }
}

int CSurfaceManager::CountRecords(ISurface* surface) {
    CCriticalLock lock(&m_Section);
    return static_cast<int>(
        std::count_if(m_Records.begin(), m_Records.end(),
                      [surface](const Record& record) { return record.surface == surface; }));
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
