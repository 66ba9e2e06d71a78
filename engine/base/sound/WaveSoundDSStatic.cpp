// Static sounds: one buffer holding the whole decoded file.
#include "engine/base/sound/WaveSoundDSStatic.h"

#include "engine/base/timer/Timer.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cmath>

namespace QuonGameSDK4th::Base::Sound {

namespace Audio = Platform::Audio;

namespace {

constexpr int32_t kFadeMilliseconds = 20;

bool HasPlayingBits(uint32_t status) {
    return (status & (Audio::Status::Playing | Audio::Status::Looping)) != 0;
}

// Bytes of a position in seconds, within what a buffer can address.
uint32_t BytesOf(double seconds, uint32_t bytesPerSecond) {
    const double bytes = std::trunc(seconds * bytesPerSecond);
    if (!(bytes > 0.0)) {
        return 0;
    }
    return bytes >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

} // namespace

bool FadeOutAndStop(IDSoundBuffer* buffer) {
    int32_t volume = 0;
    buffer->GetVolume(&volume);
    const int32_t step = (volume + 10000) / kFadeMilliseconds;
    Timer::CTimer timer;
    timer.Start();
    for (int32_t elapsed = timer.GetTime(); elapsed < kFadeMilliseconds; elapsed = timer.GetTime()) {
        buffer->SetVolume(volume - step * std::max(elapsed, 0));
        Platform::System::Sleep(1);
    }
    buffer->SetVolume(Audio::kVolumeMin);
    const bool stopped = buffer->Stop();
    buffer->SetVolume(volume);
    return stopped;
}

CWaveSoundDSStatic::CWaveSoundDSStatic(CDirectSound* device) : m_Device(device) {}

CWaveSoundDSStatic::~CWaveSoundDSStatic() {
    Release();
}

bool CWaveSoundDSStatic::Create(const std::string& name, CAudioFile& file) {
    Release();
    const WAVEFORMATEX* format = file.GetFormat();
    if (format == nullptr || format->nAvgBytesPerSec == 0) {
        return false;
    }
    const double length = file.GetLength();
    const uint32_t bytes = BytesOf(length, format->nAvgBytesPerSec);
    if (bytes == 0) {
        return false;
    }
    auto* buffer = new CDirectSoundBuffer(m_Device);
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    if (!buffer->Create(format, bytes, false) ||
        buffer->Lock(0, bytes, &region1, &size1, &region2, &size2) != 1) {
        delete buffer;
        return false;
    }
    file.Read(region1, size1, false, nullptr);
    if (!buffer->Unlock(region1, size1, region2, size2)) {
        delete buffer;
        return false;
    }
    m_Buffer = buffer;
    m_Name = name;
    m_Length = length;
    m_BytesPerSecond = format->nAvgBytesPerSec;
    m_Loop = false;
    m_Paused = false;
    m_Buffer->SetCurrentPosition(0);
    return true;
}

bool CWaveSoundDSStatic::Load(const std::string& name) {
    CAudioFile file;
    return file.Open(name) && Create(name, file);
}

void CWaveSoundDSStatic::Release() {
    if (m_Buffer != nullptr) {
        Stop();
        m_Buffer->Release();
        delete m_Buffer;
        m_Buffer = nullptr;
    }
    m_Name.clear();
    m_Length = 0.0;
    m_BytesPerSecond = 0;
    m_Loop = false;
    m_Paused = false;
}

bool CWaveSoundDSStatic::_IsPlaying() {
    uint32_t status = 0;
    return m_Buffer->GetStatus(&status) == 1 && HasPlayingBits(status);
}

// Plays, giving a lost buffer back once.
int CWaveSoundDSStatic::_Play(bool loop) {
    const int played = m_Buffer->Play(loop);
    if (played != -1) {
        return played;
    }
    return Restore() ? m_Buffer->Play(loop) : 0;
}

bool CWaveSoundDSStatic::Play(bool loop, double start) {
    if (m_Buffer == nullptr) {
        return false;
    }
    m_Paused = false;
    if (_IsPlaying()) {
        Stop();
    }
    SetCurrentPos(start);
    m_Loop = loop;
    return _Play(loop) == 1;
}

bool CWaveSoundDSStatic::Stop() {
    if (m_Buffer == nullptr) {
        return false;
    }
    m_Paused = false;
    if (!_IsPlaying()) {
        return true;
    }
    const bool stopped = FadeOutAndStop(m_Buffer);
    m_Buffer->SetCurrentPosition(0);
    return stopped;
}

bool CWaveSoundDSStatic::Pause() {
    if (m_Buffer == nullptr || m_Paused) {
        return false;
    }
    m_Paused = true;
    if (!_IsPlaying()) {
        return true;
    }
    return FadeOutAndStop(m_Buffer);
}

bool CWaveSoundDSStatic::Replay() {
    if (m_Buffer == nullptr || !m_Paused) {
        return false;
    }
    m_Paused = false;
    return _Play(m_Loop) == 1;
}

bool CWaveSoundDSStatic::SetCurrentPos(double seconds) {
    if (m_Buffer == nullptr || m_BytesPerSecond == 0) {
        return false;
    }
    return m_Buffer->SetCurrentPosition(BytesOf(seconds, m_BytesPerSecond));
}

double CWaveSoundDSStatic::GetCurrentPos() {
    uint32_t play = 0;
    if (m_Buffer == nullptr || m_BytesPerSecond == 0 || !m_Buffer->GetCurrentPosition(&play, nullptr)) {
        return 0.0;
    }
    return static_cast<double>(play) / m_BytesPerSecond;
}

bool CWaveSoundDSStatic::SetVolume(int32_t volume) {
    return m_Buffer != nullptr && m_Buffer->SetVolume(volume);
}

int32_t CWaveSoundDSStatic::GetVolume() {
    int32_t volume = 0;
    return m_Buffer != nullptr && m_Buffer->GetVolume(&volume) ? volume : 0;
}

bool CWaveSoundDSStatic::SetPan(int32_t pan) {
    return m_Buffer != nullptr && m_Buffer->SetPan(pan);
}

int32_t CWaveSoundDSStatic::GetPan() {
    int32_t pan = 0;
    return m_Buffer != nullptr && m_Buffer->GetPan(&pan) ? pan : 0;
}

bool CWaveSoundDSStatic::SetFrequency(int32_t hz) {
    return m_Buffer != nullptr && m_Buffer->SetFrequency(static_cast<uint32_t>(hz));
}

int32_t CWaveSoundDSStatic::GetFrequency() {
    uint32_t hz = 0;
    return m_Buffer != nullptr && m_Buffer->GetFrequency(&hz) ? static_cast<int32_t>(hz) : 0;
}

bool CWaveSoundDSStatic::IsPlay() {
    if (m_Buffer == nullptr) {
        return false;
    }
    uint32_t status = 0;
    int read = m_Buffer->GetStatus(&status);
    if (read == -1 && Restore()) {
        read = m_Buffer->GetStatus(&status);
    }
    return read == 1 && HasPlayingBits(status);
}

bool CWaveSoundDSStatic::Restore() {
    if (m_Buffer == nullptr) {
        return false;
    }
    uint32_t status = 0;
    if (m_Buffer->GetStatus(&status) == 1) {
        return true;
    }
    m_Buffer->Restore();
    CDirectSoundConfig::_InnerConfig* config = CDirectSoundConfig::_GetInnerConfig();
    const std::string name = m_Name;
    const int32_t volume = GetVolume();
    const int32_t pan = config->ctrlPan ? GetPan() : 0;
    const int32_t hz = config->ctrlFrequency ? GetFrequency() : 0;
    const double position = GetCurrentPos();
    const bool paused = m_Paused;
    const bool loop = m_Loop;
    const bool playing = m_Buffer->GetStatus(&status) == 1 && HasPlayingBits(status);
    if (!Load(name)) {
        return false;
    }
    SetCurrentPos(position);
    SetVolume(volume);
    if (config->ctrlPan) {
        SetPan(pan);
    }
    if (config->ctrlFrequency) {
        SetFrequency(hz);
    }
    m_Loop = loop;
    if (playing) {
        m_Buffer->Play(loop);
    } else {
        m_Paused = paused;
    }
    return true;
}

} // namespace QuonGameSDK4th::Base::Sound
