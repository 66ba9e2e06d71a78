// A named block of memory shared with another process, guarded by a named mutex.
#pragma once

#include "engine/base/thread/Mutex.h"
#include "platform/system/SharedMemory.h"

#include <cstddef>
#include <string>

namespace QuonGameSDK4th::Base::File {

class CFileMapping {
public:
    CFileMapping() = default;
    CFileMapping(const CFileMapping&) = delete;
    CFileMapping& operator=(const CFileMapping&) = delete;
    virtual ~CFileMapping() { Close(); }

    // Opens the block of that name, or makes it; false when the system refuses.
    bool Create(const std::string& name, size_t size);
    // Takes the block's mutex (at most timeout milliseconds) and maps the block; null on failure.
    void* MapView(uint32_t timeout);
    // Unmaps the block and releases its mutex.
    void UnmapView();
    // Unmaps, releases, closes the block and forgets the name.
    void Close();

    const std::string& GetName() const { return m_Name; }
    bool IsCreated() const { return m_Mapping.IsOpen(); }

private:
    std::string m_Name;
    Platform::System::CSharedMemory m_Mapping;
    void* m_View = nullptr;
    Thread::CMutexSection m_Section;
};

} // namespace QuonGameSDK4th::Base::File
