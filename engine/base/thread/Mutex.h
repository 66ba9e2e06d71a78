// Named mutexes shared between processes, and the section that holds one until it is unlocked.
#pragma once

#include "platform/system/NamedMutex.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Thread {

class CMutex {
public:
    CMutex() = default;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;
    virtual ~CMutex();

    // 0 failed, 1 created and owned, 2 held elsewhere already (not owned yet).
    virtual int32_t Create(const std::string& name);
    // Waits for ownership; kInfinite waits for ever. True once owned.
    virtual bool Wait(uint32_t milliseconds);
    // Releases ownership and the handle.
    virtual void Close();

private:
    Platform::System::CNamedMutex m_Handle;
};

class CMutexSection {
public:
    CMutexSection() = default;
    CMutexSection(const CMutexSection&) = delete;
    CMutexSection& operator=(const CMutexSection&) = delete;
    virtual ~CMutexSection();

    // Takes the named mutex, waiting while another holder has it (at most timeout milliseconds); false when
    // it cannot be made or the wait timed out.
    virtual bool Lock(const std::string& name, uint32_t timeout = 0xFFFFFFFFu);
    virtual void Unlock();

private:
    CMutex m_Mutex;
};

} // namespace QuonGameSDK4th::Base::Thread
