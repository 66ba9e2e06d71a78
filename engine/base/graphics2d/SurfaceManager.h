// The process-wide record of live surfaces that restore themselves, by window.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/thread/CriticalSection.h"

#include <list>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

class ISurface;

class CSurfaceManager {
public:
    static CSurfaceManager* GetInstance();

    // Records the surface with its window when its auto-restore flag is on; otherwise nothing.
    void Add(ISurface* surface);
    // Erases the first record of the surface, if any.
    void Remove(ISurface* surface);
    // How many records the surface has.
    int CountRecords(ISurface* surface);

private:
    struct Record {
        ISurface* surface = nullptr;
        HWND hWnd = nullptr;
    };

    std::list<Record> m_Records;
    Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
