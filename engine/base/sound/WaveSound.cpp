// Wave sounds and their mute table.
#include "engine/base/sound/WaveSound.h"

#include "engine/base/sound/DirectSoundManager.h"
#include "engine/base/sound/WaveSoundDS.h"
#include "engine/base/thread/CriticalSection.h"

#include <algorithm>
#include <vector>

namespace QuonGameSDK4th::Base::Sound {
namespace {

constexpr int32_t kSilence = -10000;

// Guarded by its own lock, so a pass never misses a sound or reaches a destroyed one while other threads
// make and destroy wave sounds, and a volume set meanwhile cannot undo the pass.
struct WaveSoundTable {
    Thread::CCriticalSection section;
    std::vector<CWaveSound*> slots;
    size_t firstFree = 0; // no free slot below it
    size_t end = 0;       // no used slot from here on
    bool initialized = false;
    bool active = false;
};

WaveSoundTable& Table() {
    // Never destroyed: wave sounds owned by other singletons leave it while the process exits.
    static WaveSoundTable* table = new WaveSoundTable;
    return *table;
}

} // namespace

CWaveSound::CWaveSound(HWND window) : m_HWnd(window) {
    WaveSoundTable& table = Table();
    Thread::CCriticalLock lock(&table.section);
    if (!table.initialized) {
        table.slots.assign(kWaveSoundTableSize, nullptr);
        table.initialized = true;
        table.active = true;
    }
    while (table.firstFree < kWaveSoundTableSize && table.slots[table.firstFree] != nullptr) {
        ++table.firstFree;
    }
    if (table.firstFree < kWaveSoundTableSize) {
        m_Slot = table.firstFree;
        table.slots[m_Slot] = this;
        table.end = std::max(table.end, m_Slot + 1);
    }
}

CWaveSound::~CWaveSound() {
    {
        WaveSoundTable& table = Table();
        Thread::CCriticalLock lock(&table.section);
        if (m_Slot < kWaveSoundTableSize) {
            table.slots[m_Slot] = nullptr;
            table.firstFree = std::min(table.firstFree, m_Slot);
            while (table.end > 0 && table.slots[table.end - 1] == nullptr) {
                --table.end;
            }
        }
    }
    Release();
}

bool CWaveSound::Load(const std::string& name) {
    Release();
    // The device cannot be released while a sound is being made on it.
    Thread::CCriticalLock devices(CDirectSoundManager::GetInstance()->GetSection());
    CDirectSound* device = CDirectSoundManager::Find(m_HWnd);
    if (device == nullptr) {
        return false;
    }
    auto* inner = new CWaveSoundDS(device);
    if (!inner->Load(name)) {
        delete inner;
        return false;
    }
    WaveSoundTable& table = Table();
    Thread::CCriticalLock lock(&table.section);
    m_Inner = inner;
    if (m_Slot < kWaveSoundTableSize && !table.active) {
        m_Inner->SetVolume(kSilence);
    }
    return true;
}

void CWaveSound::Release() {
    CWaveSoundDS* inner = nullptr;
    {
        WaveSoundTable& table = Table();
        Thread::CCriticalLock lock(&table.section);
        inner = m_Inner;
        m_Inner = nullptr;
    }
    if (inner != nullptr) {
        inner->Release();
        delete inner;
    }
}

bool CWaveSound::SetVolume(int32_t volume) {
    WaveSoundTable& table = Table();
    Thread::CCriticalLock lock(&table.section);
    m_Volume = volume;
    if (m_Inner == nullptr) {
        return false;
    }
    return m_Inner->SetVolume(m_Slot < kWaveSoundTableSize && !table.active ? kSilence : volume);
}

std::string CWaveSound::GetName() {
    return m_Inner != nullptr ? m_Inner->GetName() : std::string();
}

bool CWaveSound::Play(bool loop, double start) {
    return m_Inner != nullptr && m_Inner->Play(loop, start);
}
bool CWaveSound::Stop() {
    return m_Inner != nullptr && m_Inner->Stop();
}
bool CWaveSound::Pause() {
    return m_Inner != nullptr && m_Inner->Pause();
}
bool CWaveSound::Replay() {
    return m_Inner != nullptr && m_Inner->Replay();
}
bool CWaveSound::SetCurrentPos(double seconds) {
    return m_Inner != nullptr && m_Inner->SetCurrentPos(seconds);
}
double CWaveSound::GetCurrentPos() {
    return m_Inner != nullptr ? m_Inner->GetCurrentPos() : 0.0;
}
int32_t CWaveSound::GetVolume() {
    return m_Inner != nullptr ? m_Inner->GetVolume() : 0;
}
bool CWaveSound::SetPan(int32_t pan) {
    return m_Inner != nullptr && m_Inner->SetPan(pan);
}
int32_t CWaveSound::GetPan() {
    return m_Inner != nullptr ? m_Inner->GetPan() : 0;
}
bool CWaveSound::SetFrequency(int32_t hz) {
    return m_Inner != nullptr && m_Inner->SetFrequency(hz);
}
int32_t CWaveSound::GetFrequency() {
    return m_Inner != nullptr ? m_Inner->GetFrequency() : 0;
}
bool CWaveSound::IsPlay() {
    return m_Inner != nullptr && m_Inner->IsPlay();
}
bool CWaveSound::IsPause() {
    return m_Inner != nullptr && m_Inner->IsPause();
}
bool CWaveSound::IsLoop() {
    return m_Inner != nullptr && m_Inner->IsLoop();
}
double CWaveSound::GetLength() {
    return m_Inner != nullptr ? m_Inner->GetLength() : 0.0;
}
bool CWaveSound::Restore() {
    return m_Inner != nullptr && m_Inner->Restore();
}

void WaveSoundMuteAll() {
    WaveSoundTable& table = Table();
    Thread::CCriticalLock lock(&table.section);
    if (!table.active) {
        return;
    }
    table.active = false;
    for (size_t i = 0; i < table.end; ++i) {
        if (CWaveSound* sound = table.slots[i]; sound != nullptr && sound->m_Inner != nullptr) {
            sound->m_Inner->SetVolume(kSilence);
        }
    }
}

void WaveSoundUnmuteAll() {
    WaveSoundTable& table = Table();
    Thread::CCriticalLock lock(&table.section);
    if (table.active) {
        return;
    }
    table.active = true;
    for (size_t i = 0; i < table.end; ++i) {
        if (CWaveSound* sound = table.slots[i]; sound != nullptr && sound->m_Inner != nullptr) {
            sound->m_Inner->SetVolume(sound->m_Volume);
        }
    }
}

} // namespace QuonGameSDK4th::Base::Sound
