// The engine's re-entrant lock and its scoped holder.
#include "engine/base/thread/CriticalSection.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "platform/system/ThreadInfo.h"

namespace QuonGameSDK4th::Base::Thread {

using Auxiliary::ErrorPrint;

CCriticalSection::~CCriticalSection() {
    if (m_EnterCount > 0) {
        ErrorPrint("CCriticalSection::~CCriticalSection() Leave()されていないまま解放されようとしている。");
        // Only the owner can give the lock back; a mutex destroyed while held is undefined.
        if (m_Owner.load() == Platform::System::GetCurrentThreadId()) {
            while (m_EnterCount > 0) {
                Leave();
            }
        }
    }
}

void CCriticalSection::Enter() {
    // The holder enters again by counting: the device's wrappers nest a dozen entries in every draw. Only
    // the holder can find its own id here, so another thread always takes the mutex.
    const uint32_t self = Platform::System::GetCurrentThreadId();
    if (m_Owner.load(std::memory_order_relaxed) != self) {
        m_Mutex.lock();
        m_Owner.store(self, std::memory_order_relaxed);
    }
    ++m_EnterCount;
}

void CCriticalSection::Leave() {
    // A thread that does not hold the lock must not release it: that is the same misuse as a count of 0.
    if (m_Owner.load(std::memory_order_relaxed) != Platform::System::GetCurrentThreadId() ||
        m_EnterCount == 0) {
        ErrorPrint("CCriticalSection::Leave() Enter()されていないのにLeave()が呼び出された。");
        return;
    }
    if (--m_EnterCount == 0) {
        m_Owner.store(0, std::memory_order_relaxed);
        m_Mutex.unlock();
    }
}

CCriticalLock::CCriticalLock(ICriticalSection* section) : m_Section(section) {
    if (!section) {
        ErrorPrint("CCriticalLock::CCriticalLock() 無効なクリティカルセクションが渡された。");
    }
    Enter();
}

CCriticalLock::~CCriticalLock() {
    while (m_EnterCount > 0) {
        Leave();
    }
}

void CCriticalLock::Enter() {
    if (m_Section) {
        m_Section->Enter();
    }
    ++m_EnterCount;
}

void CCriticalLock::Leave() {
    if (m_EnterCount == 0) {
        ErrorPrint("CCriticalLock::Leave() Enter()されていないのにLeaveが呼び出された。");
        return;
    }
    --m_EnterCount;
    if (m_Section) {
        m_Section->Leave();
    }
}

} // namespace QuonGameSDK4th::Base::Thread
