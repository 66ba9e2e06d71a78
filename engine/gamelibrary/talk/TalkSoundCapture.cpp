// The talk sound manager's records for a save, and resuming them on a load.
#include "engine/gamelibrary/talk/TalkSoundManager.h"

namespace QuonGameSDK4th::GameLibrary {

using Base::Thread::CCriticalLock;

namespace {

constexpr int32_t kResumeFadeInMilliseconds = 500;

} // namespace

// Only the play position is read from the live sounds; the other record fields are returned as
// they already stand in m_Data. A channel without a sound gets position 0.
TalkSoundManagerData CTalkSoundManager::CaptureData() {
    CCriticalLock lock(&m_Section);
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
            Base::Sound::CSoundEx* sound = m_pSounds[kind][channel];
            m_Data.m_Sound[kind][channel].m_Position = sound != nullptr ? sound->GetCurrentPos() : 0.0;
        }
    }
    return m_Data;
}

void CTalkSoundManager::RestoreData(const TalkSoundManagerData& data) {
    CCriticalLock lock(&m_Section);
    _ReleaseAll();
    // Channels left empty keep nothing of the records before the load.
    m_Data = data;
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
            // Read from the argument rather than m_Data, so what the calls below write to m_Data
            // does not change what is restored.
            const TalkSoundManagerData::SOUND_DATA& record = data.m_Sound[kind][channel];
            if (record.m_FileName.empty()) {
                continue;
            }
            _LoadSound(kind, channel, record.m_FileName);
            _SetVolume(kind, channel, record.m_Volume);
            _SetPan(kind, channel, record.m_Pan);
            // A sound that does not loop is loaded with its volume and pan but not started, so a
            // one-shot is not heard again after a load.
            if (!record.m_Loop) {
                continue;
            }
            if (record.m_FadedOut) {
                _FadeOutKind(kind, 0);
            }
            // Looping sounds resume at the saved position with a half-second fade-in.
            _Play(kind, channel, 0, kResumeFadeInMilliseconds, record.m_Position);
        }
    }
}

} // namespace QuonGameSDK4th::GameLibrary
