// Named mutexes over the platform's lock files.
#include "engine/base/thread/Mutex.h"

#include "engine/base/thread/Event.h"

namespace QuonGameSDK4th::Base::Thread {

using Platform::System::CNamedMutex;

CMutex::~CMutex() {
    Close();
}

int32_t CMutex::Create(const std::string& name) {
    Close();
    if (name.empty()) {
        return 1; // an unnamed mutex is this process's alone
    }
    switch (m_Handle.Create(name)) {
    case CNamedMutex::CreateResult::Created:
        return 1;
    case CNamedMutex::CreateResult::AlreadyExists:
        return 2;
    case CNamedMutex::CreateResult::Failed:
        break;
    }
    return 0;
}

bool CMutex::Wait(uint32_t milliseconds) {
    return m_Handle.Wait(milliseconds);
}

void CMutex::Close() {
    m_Handle.Close();
}

CMutexSection::~CMutexSection() {
    m_Mutex.Close();
}

bool CMutexSection::Lock(const std::string& name, uint32_t timeout) {
    switch (m_Mutex.Create(name)) {
    case 1:
        return true;
    case 2:
        if (!m_Mutex.Wait(timeout)) {
            m_Mutex.Close();
            return false;
        }
        return true;
    default:
        return false;
    }
}

void CMutexSection::Unlock() {
    m_Mutex.Close();
}

} // namespace QuonGameSDK4th::Base::Thread
