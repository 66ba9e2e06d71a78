// The sound forwarders the commands use, and the voice sequence the talk manager plays itself.
#include "engine/gamelibrary/talk/TalkManager.h"

#include "engine/base/thread/CriticalSection.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

constexpr int kVoiceVolumeSetting = 24;
constexpr int kVoiceTypeSettings = 100;

} // namespace

void CTalkManager::StartMultiVoice(int volume, int pan) {
    m_MultiVoiceVolume = volume;
    m_MultiVoicePan = pan;
    m_MultiVoiceIndex = 0;
    m_MultiVoicePlaying = !m_MultiVoiceList.empty();
    if (m_MultiVoicePlaying) {
        _PlayMultiVoiceEntry();
    }
}

void CTalkManager::StopMultiVoice() {
    m_MultiVoiceIndex = 0;
    m_MultiVoicePlaying = false;
    m_MultiVoiceSound.Stop();
}

void CTalkManager::_UpdateMultiVoice() {
    if (!m_MultiVoicePlaying || m_MultiVoiceSound.IsPlay()) {
        return;
    }
    ++m_MultiVoiceIndex;
    if (m_MultiVoiceIndex >= static_cast<int>(m_MultiVoiceList.size())) {
        m_MultiVoicePlaying = false;
        return;
    }
    _PlayMultiVoiceEntry();
}

void CTalkManager::_PlayMultiVoiceEntry() {
    const std::string& file = m_MultiVoiceList[static_cast<size_t>(m_MultiVoiceIndex)];
    const int index = kVoiceTypeSettings + m_Config->GetVoiceType(file);
    const int typeSwitch =
        index >= 0 && index < CConfigData::kConfigCount ? m_Config->GetConfigData(index) : 0;
    // The voice volume and the type's switch only: the master volume and the sound switches stay out.
    const int level =
        m_MultiVoiceVolume * m_Config->GetConfigData(kVoiceVolumeSetting) / 100 * typeSwitch * 10;
    m_MultiVoiceSound.Load(file);
    m_MultiVoiceSound.SetVolumeLevel(level);
    m_MultiVoiceSound.SetPanLevel(m_MultiVoicePan);
    m_MultiVoiceSound.Play(false, 0.0);
}

bool CTalkManager::LoadSound(int kind, int channel, const std::string& name) {
    m_Config->SetSoundHeard(name);
    return m_SoundManager->LoadSound(kind, channel, name);
}

bool CTalkManager::SetSoundVolume(int channel, int kind, int32_t volume) {
    return m_SoundManager->SetVolume(kind, channel, volume);
}

bool CTalkManager::PlaySound(int channel, int32_t count, int32_t fadeInMs, double startSeconds, int kind) {
    return m_SoundManager->Play(kind, channel, count, fadeInMs, startSeconds);
}

bool CTalkManager::StopSound(int kind, int channel, int32_t fadeOutMs) {
    return m_SoundManager->Stop(kind, channel, fadeOutMs);
}

void CTalkManager::StopSoundsOfKind(int kind, int32_t fadeOutMs) {
    Base::Thread::CCriticalLock lock(&m_SoundManager->GetSection());
    for (int channel = 0; channel < CTalkSoundManager::kChannelCount; ++channel) {
        StopSound(kind, channel, fadeOutMs);
    }
}

bool CTalkManager::SetChannelPan(int32_t pan, int kind, int channel, int32_t fadeMs) {
    Base::Thread::CCriticalLock lock(&m_SoundManager->GetSection());
    TalkSoundManagerData::SOUND_DATA* record = m_SoundManager->GetRecord(kind, channel);
    if (record == nullptr) {
        return false;
    }
    record->m_Pan = pan;
    Base::Sound::CSoundEx* sound = m_SoundManager->GetSound(kind, channel);
    if (sound == nullptr) {
        return false;
    }
    sound->FadePan(pan * 10, fadeMs);
    return true;
}

bool CTalkManager::IsChannelPlaying(int kind, int channel) {
    Base::Thread::CCriticalLock lock(&m_SoundManager->GetSection());
    Base::Sound::CSoundEx* sound = m_SoundManager->GetSound(kind, channel);
    return sound != nullptr && sound->IsPlay();
}

bool CTalkManager::IsChannelLooping(int kind, int channel, const std::string& name) {
    Base::Thread::CCriticalLock lock(&m_SoundManager->GetSection());
    const TalkSoundManagerData::SOUND_DATA* record = m_SoundManager->GetRecord(kind, channel);
    return record != nullptr && record->m_FileName == name && record->m_Loop;
}

void CTalkManager::FadeOutAllSounds(int32_t milliseconds) {
    m_SoundManager->FadeOutAll(milliseconds);
}

void CTalkManager::RestoreAllSoundVolumes(int32_t milliseconds) {
    m_SoundManager->FadeInAll(milliseconds);
}

bool CTalkManager::SetSoundName(int kind, int channel, const std::string& name) {
    Base::Thread::CCriticalLock lock(&m_SoundManager->GetSection());
    m_SoundManager->ClearChannelRecord(kind, channel);
    if (TalkSoundManagerData::SOUND_DATA* record = m_SoundManager->GetRecord(kind, channel)) {
        record->m_FileName = name;
    }
    return true;
}

void CTalkManager::ClearLoopFlags(int kind) {
    Base::Thread::CCriticalLock lock(&m_SoundManager->GetSection());
    for (int channel = 0; channel < CTalkSoundManager::kChannelCount; ++channel) {
        if (TalkSoundManagerData::SOUND_DATA* record = m_SoundManager->GetRecord(kind, channel)) {
            record->m_Loop = false;
        }
    }
}

} // namespace QuonGameSDK4th::GameLibrary
