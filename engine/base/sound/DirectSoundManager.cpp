// The registry of per-window sound devices.
#include "engine/base/sound/DirectSoundManager.h"

#include "engine/base/auxiliary/DebugPrint.h"

namespace QuonGameSDK4th::Base::Sound {

CDirectSoundManager* CDirectSoundManager::GetInstance() {
    static CDirectSoundManager instance;
    return &instance;
}

bool CDirectSoundManager::Initialize(HWND window) {
    CDirectSoundManager* self = GetInstance();
    Thread::CCriticalLock lock(&self->m_Section);
    if (!self->m_Devices.insert(window).second) {
        Auxiliary::ErrorPrint(
            "CDirectSoundManager::Initialize() hWndにDirectSoundが複数作成されようとしました");
        return false;
    }
    return true;
}

void CDirectSoundManager::Finalize(HWND window) {
    CDirectSoundManager* self = GetInstance();
    Thread::CCriticalLock lock(&self->m_Section);
    self->m_Devices.erase(window);
}

} // namespace QuonGameSDK4th::Base::Sound
