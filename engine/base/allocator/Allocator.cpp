// The process-wide memory manager over the run-time heap.
#include "engine/base/allocator/Allocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace QuonGameSDK4th::Base::Allocator {
namespace {

// Trivially destructible, so it still answers after the manager is gone at exit.
std::atomic<bool> g_ManagerGone{false};

} // namespace

void* CAllocator::Alloc(size_t size) {
    return std::malloc(size);
}

bool CAllocator::Free(void* block) {
    std::free(block);
    return true;
}

CAllocatorManager* CAllocatorManager::GetInstance() {
    static CAllocatorManager instance;
    return &instance;
}

CAllocatorManager::~CAllocatorManager() {
    g_ManagerGone.store(true);
}

void* CAllocatorManager::Alloc(size_t size) {
    Thread::CCriticalLock lock(&m_Section);
    if (!m_Initialized) {
        m_Initialized = true;
        m_Allocator.Initialize();
    }
    void* block = m_Allocator.Alloc(size);
    if (block) {
        ++m_LiveBlocks;
    }
    return block;
}

void CAllocatorManager::Free(void* block) {
    if (!block) {
        return;
    }
    Thread::CCriticalLock lock(&m_Section);
    m_Allocator.Free(block);
    --m_LiveBlocks;
}

int64_t CAllocatorManager::GetLiveBlockCount() {
    Thread::CCriticalLock lock(&m_Section);
    return m_LiveBlocks;
}

void* MemAlloc(size_t size) {
    if (g_ManagerGone.load()) {
        return std::malloc(size);
    }
    return CAllocatorManager::GetInstance()->Alloc(size);
}

void MemFree(void* block) {
    if (g_ManagerGone.load()) {
        std::free(block);
        return;
    }
    CAllocatorManager::GetInstance()->Free(block);
}

void FastMemCopy(void* destination, const void* source, size_t size) {
    if (size != 0) {
        std::memcpy(destination, source, size);
    }
}

} // namespace QuonGameSDK4th::Base::Allocator
