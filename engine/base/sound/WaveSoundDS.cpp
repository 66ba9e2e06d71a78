// The wave sound that picks static or streamed playback, and the registry of wave sounds by device.
#include "engine/base/sound/WaveSoundDS.h"

#include "engine/base/sound/WaveSoundDSStatic.h"
#include "engine/base/sound/WaveSoundDSStream.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Sound {

CWaveSoundDS::CWaveSoundDS(CDirectSound* device) : m_Device(device) {
    CWaveSoundDSManager::GetInstance()->Register(device, this);
}

CWaveSoundDS::~CWaveSoundDS() {
    CWaveSoundDSManager::GetInstance()->Unregister(this);
    Release();
}

bool CWaveSoundDS::Load(const std::string& name) {
    Thread::CCriticalLock lock(&m_Section);
    Release();
    CAudioFile file;
    if (!file.Open(name)) {
        return false;
    }
    // A length that does not compare streams.
    const bool stream = !(file.GetLength() < kStaticSoundLimit);
    IWaveSoundDSBase* inner = stream ? static_cast<IWaveSoundDSBase*>(new CWaveSoundDSStream(m_Device))
                                     : static_cast<IWaveSoundDSBase*>(new CWaveSoundDSStatic(m_Device));
    if (!inner->Create(name, file)) {
        inner->Release();
        delete inner;
        return false;
    }
    m_Inner = inner;
    m_Stream = stream;
    return true;
}

void CWaveSoundDS::Release() {
    Thread::CCriticalLock lock(&m_Section);
    if (m_Inner != nullptr) {
        m_Inner->Release();
        delete m_Inner;
        m_Inner = nullptr;
    }
}

bool CWaveSoundDS::IsStream() {
    Thread::CCriticalLock lock(&m_Section);
    return m_Inner != nullptr && m_Stream;
}

#define CORVEL_PASS(call, otherwise)                                                                         \
    Thread::CCriticalLock lock(&m_Section);                                                                  \
    return m_Inner != nullptr ? m_Inner->call : otherwise

bool CWaveSoundDS::Play(bool loop, double start) {
    CORVEL_PASS(Play(loop, start), false);
}
bool CWaveSoundDS::Stop() {
    CORVEL_PASS(Stop(), false);
}
bool CWaveSoundDS::Pause() {
    CORVEL_PASS(Pause(), false);
}
bool CWaveSoundDS::Replay() {
    CORVEL_PASS(Replay(), false);
}
bool CWaveSoundDS::SetCurrentPos(double seconds) {
    CORVEL_PASS(SetCurrentPos(seconds), false);
}
double CWaveSoundDS::GetCurrentPos() {
    CORVEL_PASS(GetCurrentPos(), 0.0);
}
bool CWaveSoundDS::SetVolume(int32_t volume) {
    CORVEL_PASS(SetVolume(volume), false);
}
int32_t CWaveSoundDS::GetVolume() {
    CORVEL_PASS(GetVolume(), 0);
}
bool CWaveSoundDS::SetPan(int32_t pan) {
    CORVEL_PASS(SetPan(pan), false);
}
int32_t CWaveSoundDS::GetPan() {
    CORVEL_PASS(GetPan(), 0);
}
bool CWaveSoundDS::SetFrequency(int32_t hz) {
    CORVEL_PASS(SetFrequency(hz), false);
}
int32_t CWaveSoundDS::GetFrequency() {
    CORVEL_PASS(GetFrequency(), 0);
}
bool CWaveSoundDS::IsPlay() {
    CORVEL_PASS(IsPlay(), false);
}
bool CWaveSoundDS::IsPause() {
    CORVEL_PASS(IsPause(), false);
}
bool CWaveSoundDS::IsLoop() {
    CORVEL_PASS(IsLoop(), false);
}
double CWaveSoundDS::GetLength() {
    CORVEL_PASS(GetLength(), 0.0);
}
std::string CWaveSoundDS::GetName() {
    CORVEL_PASS(GetName(), std::string());
}
bool CWaveSoundDS::Restore() {
    CORVEL_PASS(Restore(), false);
}

#undef CORVEL_PASS

CWaveSoundDSManager* CWaveSoundDSManager::GetInstance() {
    // Never destroyed: wave sounds owned by other singletons unregister while the process exits.
    static CWaveSoundDSManager* instance = new CWaveSoundDSManager;
    return instance;
}

void CWaveSoundDSManager::Register(CDirectSound* device, CWaveSoundDS* sound) {
    Thread::CCriticalLock lock(&m_Section);
    if (m_Releasing) {
        if (sound != m_BeingReleased) {
            m_Pending.push_back({device, sound, true});
        }
        return;
    }
    m_Entries.push_back({device, sound, true});
}

void CWaveSoundDSManager::Unregister(CWaveSoundDS* sound) {
    Thread::CCriticalLock lock(&m_Section);
    if (!m_Releasing) {
        std::erase_if(m_Entries, [sound](const Entry& entry) { return entry.sound == sound; });
        return;
    }
    if (sound == m_BeingReleased) {
        return;
    }
    for (std::vector<Entry>* list : {&m_Entries, &m_Pending}) {
        for (Entry& entry : *list) {
            if (entry.sound == sound) {
                entry.alive = false;
            }
        }
    }
}

void CWaveSoundDSManager::ReleaseDevice(CDirectSound* device) {
    Thread::CCriticalLock lock(&m_Section);
    m_Releasing = true;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i].device == device && m_Entries[i].alive) {
            m_BeingReleased = m_Entries[i].sound;
            m_BeingReleased->Release();
            m_BeingReleased = nullptr;
        }
    }
    m_Releasing = false;
    m_Entries.insert(m_Entries.end(), m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
    std::erase_if(m_Entries, [](const Entry& entry) { return !entry.alive; });
}

} // namespace QuonGameSDK4th::Base::Sound
