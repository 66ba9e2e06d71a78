// The buffer wrappers over the sound device's buffers.
#include "engine/base/sound/DirectSoundBuffer.h"

#include "engine/base/sound/DirectSoundManager.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Sound {

namespace Audio = Platform::Audio;

namespace {

// 1 on success, -1 for a lost buffer, 0 for any other failure.
int LostOrDone(Audio::HResult result) {
    if (result == Audio::Result::Ok) {
        return 1;
    }
    return result == Audio::Result::BufferLost ? -1 : 0;
}

} // namespace

CDirectSoundConfig::_InnerConfig* CDirectSoundConfig::_GetInnerConfig() {
    static _InnerConfig* config = new _InnerConfig;
    return config;
}

CDirectSoundBuffer::CDirectSoundBuffer(CDirectSound* device) : m_Device(device) {}

CDirectSoundBuffer::~CDirectSoundBuffer() {
    Release();
}

Audio::CSoundBuffer* CDirectSoundBuffer::_Usable() {
    return m_Device != nullptr ? m_Buffer : nullptr;
}

Audio::CSoundBuffer* CDirectSoundBuffer::GetSoundBuffer() {
    Thread::CCriticalLock lock(&m_Section);
    return m_Buffer;
}

bool CDirectSoundBuffer::Create(const WAVEFORMATEX* format, uint32_t bytes, bool notify) {
    Thread::CCriticalLock lock(&m_Section);
    Release();
    if (m_Device == nullptr || m_Device->GetDirectSound() == nullptr || format == nullptr) {
        return false;
    }
    CDirectSoundConfig::_InnerConfig* config = CDirectSoundConfig::_GetInnerConfig();
    Audio::BufferDesc desc;
    desc.dwSize = Audio::kBufferDescSize;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = format;
    desc.dwFlags = Audio::BufferFlags::GetCurrentPosition2 | Audio::BufferFlags::CtrlVolume;
    if (!config->hardware) {
        desc.dwFlags |= Audio::BufferFlags::LocSoftware;
    }
    if (config->globalFocus) {
        desc.dwFlags |= Audio::BufferFlags::GlobalFocus;
    }
    if (config->ctrlPan) {
        desc.dwFlags |= Audio::BufferFlags::CtrlPan;
    }
    if (config->ctrlFrequency) {
        desc.dwFlags |= Audio::BufferFlags::CtrlFrequency;
    }
    if (notify) {
        desc.dwFlags |= Audio::BufferFlags::CtrlPositionNotify;
    }
    if (m_Device->GetDirectSound()->CreateSoundBuffer(&desc, &m_Buffer) != Audio::Result::Ok) {
        m_Buffer = nullptr;
        return false;
    }
    if (notify) {
        m_Buffer->QueryNotify(&m_Notify);
    }
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    if (Lock(0, bytes, &region1, &size1, &region2, &size2) == 1) {
        std::memset(region1, 0, size1);
        if (Unlock(region1, size1, region2, size2)) {
            return true;
        }
    }
    Release();
    return false;
}

void CDirectSoundBuffer::Release() {
    Thread::CCriticalLock lock(&m_Section);
    m_Notify = nullptr;
    if (m_Buffer != nullptr) {
        m_Buffer->Release();
        m_Buffer = nullptr;
    }
}

bool CDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->SetFormat(format) == Audio::Result::Ok;
}

bool CDirectSoundBuffer::GetFormat(WAVEFORMATEX* format) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->GetFormat(format, sizeof(WAVEFORMATEX), nullptr) == Audio::Result::Ok;
}

bool CDirectSoundBuffer::SetVolume(int32_t volume) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->SetVolume(volume) == Audio::Result::Ok;
}

bool CDirectSoundBuffer::GetVolume(int32_t* volume) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->GetVolume(volume) == Audio::Result::Ok;
}

bool CDirectSoundBuffer::SetPan(int32_t pan) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->SetPan(pan) == Audio::Result::Ok;
}

bool CDirectSoundBuffer::GetPan(int32_t* pan) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->GetPan(pan) == Audio::Result::Ok;
}

bool CDirectSoundBuffer::SetFrequency(uint32_t hz) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->SetFrequency(hz) == Audio::Result::Ok;
}

bool CDirectSoundBuffer::GetFrequency(uint32_t* hz) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->GetFrequency(hz) == Audio::Result::Ok;
}

bool CDirectSoundBuffer::SetCurrentPosition(uint32_t offset) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->SetCurrentPosition(offset) == Audio::Result::Ok;
}

bool CDirectSoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->GetCurrentPosition(play, write) == Audio::Result::Ok;
}

int CDirectSoundBuffer::Play(bool loop) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr ? LostOrDone(buffer->Play(0, 0, loop ? Audio::kPlayLooping : 0)) : 0;
}

bool CDirectSoundBuffer::Stop() {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->Stop() == Audio::Result::Ok;
}

int CDirectSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* size1, void** region2,
                             uint32_t* size2) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr ? LostOrDone(buffer->Lock(offset, bytes, region1, size1, region2, size2, 0)) : 0;
}

bool CDirectSoundBuffer::Unlock(void* region1, uint32_t size1, void* region2, uint32_t size2) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr && buffer->Unlock(region1, size1, region2, size2) == Audio::Result::Ok;
}

int CDirectSoundBuffer::GetStatus(uint32_t* status) {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    if (buffer == nullptr || buffer->GetStatus(status) != Audio::Result::Ok) {
        return 0;
    }
    return (*status & Audio::Status::BufferLost) != 0 ? -1 : 1;
}

int CDirectSoundBuffer::Restore() {
    Thread::CCriticalLock lock(&m_Section);
    Audio::CSoundBuffer* buffer = _Usable();
    return buffer != nullptr ? LostOrDone(buffer->Restore()) : 0;
}

Audio::CSoundNotify* CDirectSoundBuffer::GetNotify() {
    Thread::CCriticalLock lock(&m_Section);
    return m_Notify;
}

bool CDirectSoundPrimaryBuffer::CreatePrimary(const WAVEFORMATEX* format) {
    Thread::CCriticalLock lock(&m_Section);
    Release();
    if (m_Device == nullptr || m_Device->GetDirectSound() == nullptr) {
        return false;
    }
    Audio::BufferDesc desc;
    desc.dwSize = Audio::kBufferDescSize;
    desc.dwFlags = Audio::BufferFlags::PrimaryBuffer | Audio::BufferFlags::CtrlVolume;
    if (m_Device->GetDirectSound()->CreateSoundBuffer(&desc, &m_Buffer) != Audio::Result::Ok) {
        m_Buffer = nullptr;
        return false;
    }
    if (!SetFormat(format)) {
        Release();
        return false;
    }
    return true;
}

} // namespace QuonGameSDK4th::Base::Sound
