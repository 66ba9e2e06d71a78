// Named blocks of memory shared between the processes of one user.
#pragma once

#include <cstddef>
#include <string>

namespace Platform::System {

// Every process that has the block open holds it, so a block that nobody holds is left over from a process
// that ended without closing it (a crash): its content is stale and is cleared when it is opened again.
class CSharedMemory {
public:
    CSharedMemory() = default;
    CSharedMemory(const CSharedMemory&) = delete;
    CSharedMemory& operator=(const CSharedMemory&) = delete;
    ~CSharedMemory();

    // Opens the block of that name, or makes it zero-filled; false when the system refuses.
    bool Create(const std::string& name, size_t size);
    // The block's bytes, null when it cannot be mapped.
    void* Map();
    void Unmap();
    void Close();

    bool IsOpen() const { return m_Fd >= 0; }
    size_t GetSize() const { return m_Size; }

private:
    int m_Fd = -1;
    int m_HolderFd = -1;
    size_t m_Size = 0;
    void* m_View = nullptr;
};

} // namespace Platform::System
