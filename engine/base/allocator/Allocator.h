// Raw memory blocks through the process-wide memory manager, and the fast block copy.
#pragma once

#include "engine/base/thread/CriticalSection.h"

#include <cstddef>
#include <cstdint>

namespace QuonGameSDK4th::Base::Allocator {

class IAllocator {
public:
    virtual void Initialize() = 0;
    virtual void* Alloc(size_t size) = 0;
    virtual bool Free(void* block) = 0;
    virtual ~IAllocator() = default;
};

// The run-time heap.
class CAllocator : public IAllocator {
public:
    void Initialize() override {}
    void* Alloc(size_t size) override;
    bool Free(void* block) override;
};

// Serialises every request and counts the blocks that are still allocated.
class CAllocatorManager {
public:
    static CAllocatorManager* GetInstance();

    virtual ~CAllocatorManager();

    void* Alloc(size_t size);
    void Free(void* block);
    int64_t GetLiveBlockCount();

private:
    CAllocator m_Allocator;
    bool m_Initialized = false;
    int64_t m_LiveBlocks = 0;
    Thread::CCriticalSection m_Section;
};

// Null when the heap refuses; no message.
void* MemAlloc(size_t size);
// Accepts null. A block freed after the manager was torn down at exit goes straight back to the heap.
void MemFree(void* block);
// The areas must not overlap.
void FastMemCopy(void* destination, const void* source, size_t size);

} // namespace QuonGameSDK4th::Base::Allocator
