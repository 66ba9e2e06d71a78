// Per-window movie records.
#include "engine/base/multimedia/DirectShow.h"

#include "engine/base/thread/ComInitialize.h"

namespace QuonGameSDK4th::Base::Multimedia {

CDirectShow::CDirectShow(HWND window) : m_Key(window) {
    Thread::CoInitializeThread();
}

CDirectShow::~CDirectShow() {
    Thread::CoUninitializeThread();
}

CDirectShowManager* CDirectShowManager::GetInstance() {
    static CDirectShowManager manager;
    return &manager;
}

bool CDirectShowManager::Initialize(HWND window) {
    return GetInstance()->Add(window);
}

CDirectShow* CDirectShowManager::Find(HWND window) {
    return GetInstance()->Get(window);
}

CDirectShowManager::~CDirectShowManager() {
    for (CDirectShow* record : m_List) {
        delete record;
    }
}

bool CDirectShowManager::Add(HWND window) {
    Thread::CCriticalLock lock(&m_Section);
    if (Get(window) == nullptr) {
        m_List.push_back(new CDirectShow(window));
    }
    return true;
}

CDirectShow* CDirectShowManager::Get(HWND window) {
    Thread::CCriticalLock lock(&m_Section);
    for (CDirectShow* record : m_List) {
        if (record->GetKey() == window) {
            return record;
        }
    }
    return nullptr;
}

} // namespace QuonGameSDK4th::Base::Multimedia
