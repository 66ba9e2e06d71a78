// The talk sound manager's channels: building and ending, levels, fades, the sub-voice mute and settings.
#include "engine/gamelibrary/talk/TalkSoundManager.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "platform/system/ThreadInfo.h"

#include <algorithm>
#include <cmath>

namespace QuonGameSDK4th::GameLibrary {

using Base::Sound::CSoundEx;
using Base::Thread::CCriticalLock;

namespace {

// Keeps two parallel tables indexed by kind and channel: the sound objects, which may be null, and
// the records, which hold file name, volume, pan and loop mark. Public operations take m_Section
// and check the indices they are given, then hand over to underscore methods that expect both to
// be done. A volume goes into the record first and reaches the sound through _AppliedLevel, which
// combines it with the player's settings. Fades to silence leave the recorded volume alone, so a
// later fade in or settings change can work out the level again.
constexpr int kSubVoiceKind = 4;
// Only these channels of the sub-voice kind take part in the speaker mute; channel 0 and channels
// 12 to 29 are left as they are.
constexpr int kFirstSubVoice = 1;
constexpr int kLastSubVoice = 11;
constexpr int32_t kSubVoiceFadeMilliseconds = 300;
// A sub voice's file names its speaker's voice type plus this.
constexpr int kSubVoiceTypeOffset = 50;
constexpr int kVoiceSwitchBase = 100;

} // namespace

CTalkSoundManager::CTalkSoundManager(CConfigData& config)
    : m_pConfig(&config), m_CreatorThreadId(Platform::System::GetCurrentThreadId()) {
    // The event has to be down before the loader starts, and m_CreatorThreadId is already set in
    // the initializer list because ThreadProc reads it first.
    m_WorkEvent.Reset();
    Start(Base::Thread::kThreadPriorityLowest);
    // Registering comes before the first OnUpdateConfig call, which goes through the channels
    // under the lock the running loader also uses. No channel has a sound yet, so that call only
    // passes over the records.
    m_pConfig->AddNotifyUpdateConfig(this);
    OnUpdateConfig(*m_pConfig);
}

CTalkSoundManager::~CTalkSoundManager() {
    // Unregistering first keeps a settings change from reaching a manager whose channels are being
    // torn down.
    m_pConfig->RemoveNotifyUpdateConfig(this);
    {
        // The stop request and the Set happen under the lock because ThreadProc tests IsRunning()
        // and resets the event under it. Without the lock the Set could fall between that test and
        // the Reset, and the loader would wait forever while the join below waits for it.
        CCriticalLock lock(&m_Section);
        RequestStop();
        m_WorkEvent.Set();
    }
    // This waits for a load in progress, then empties the preload list so that a last pass finds
    // nothing to do. The join has to run without the lock, since the loader may still need it to
    // finish its pass.
    ReleaseAll();
    CThread::Stop();
}

bool CTalkSoundManager::_IsKind(const char* operation, int kind) {
    if (kind >= 0 && kind < kKindCount) {
        return true;
    }
    Base::Auxiliary::ErrorPrint("CTalkSoundManager::%s() kind %d is out of range", operation, kind);
    return false;
}

// The underscore methods index the tables without a test of their own, so a caller passing indices
// from outside must get true from here first.
bool CTalkSoundManager::_IsChannel(const char* operation, int kind, int channel) {
    if (kind >= 0 && kind < kKindCount && channel >= 0 && channel < kChannelCount) {
        return true;
    }
    Base::Auxiliary::ErrorPrint("CTalkSoundManager::%s() kind %d channel %d is out of range", operation, kind,
                                channel);
    return false;
}

// The switch for voice type n is setting 100 + n, so type 7 reads setting 107. The sum is made in
// 64 bits so that a huge type cannot overflow before the range test.
int32_t CTalkSoundManager::_VoiceSwitch(const std::string& file) const {
    // A voice-type table may name any number; one past the settings counts as switched off.
    const int64_t index = kVoiceSwitchBase + static_cast<int64_t>(m_pConfig->GetVoiceType(file));
    if (index < 0 || index >= CConfigData::kConfigCount) {
        return 0;
    }
    return m_pConfig->GetConfigData(static_cast<int>(index));
}

// With a sound setting of 0.5 and a volume of 75 the product 37.5 is cut to 37 and gives level
// 370. For kinds 3 and 4 it is also multiplied by the voice switch, so a switch of 0 silences the
// channel. That switch is looked up by the record's file name, which must therefore be in place
// before a level is computed.
int32_t CTalkSoundManager::_AppliedLevel(int kind, int channel, int32_t volume) const {
    if (kind < 0 || kind >= kKindCount) {
        return 0;
    }
    // The product stays in float as the settings give it; only the voice switch widens it.
    double value = std::trunc(m_pConfig->GetSoundVolume(kind) * static_cast<float>(volume));
    if (kind >= 3) {
        value *= _VoiceSwitch(m_Data.m_Sound[kind][channel].m_FileName);
    }
    // Settings and volumes from damaged files may be anything; the sound takes 0..1000.
    if (!(value > 0.0)) {
        return 0;
    }
    return static_cast<int32_t>(std::min(value * 10.0, 1000.0));
}

void CTalkSoundManager::ReleaseChannel(int kind, int channel) {
    CCriticalLock lock(&m_Section);
    if (_IsChannel("ReleaseChannel", kind, channel)) {
        _ReleaseChannel(kind, channel);
    }
}

// Volume and pan stay in the record; only the loop mark and the file name go. The sound is taken
// by reference to its table slot, so the slot itself becomes null and later calls see an empty
// channel.
void CTalkSoundManager::_ReleaseChannel(int kind, int channel) {
    TalkSoundManagerData::SOUND_DATA& record = m_Data.m_Sound[kind][channel];
    record.m_Loop = false;
    record.m_FileName.clear();
    CSoundEx*& sound = m_pSounds[kind][channel];
    if (sound != nullptr) {
        sound->Release();
        delete sound;
        sound = nullptr;
    }
}

void CTalkSoundManager::ReleaseKind(int kind) {
    CCriticalLock lock(&m_Section);
    if (!_IsKind("ReleaseKind", kind)) {
        return;
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
        _ReleaseChannel(kind, channel);
    }
}

void CTalkSoundManager::ReleaseAll() {
    CCriticalLock lock(&m_Section);
    _ReleaseAll();
}

// Channels and preloads are emptied within the caller's single hold of the lock, so the loader
// cannot add a sound in between.
void CTalkSoundManager::_ReleaseAll() {
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
            _ReleaseChannel(kind, channel);
        }
    }
    _ClearPreload();
}

void CTalkSoundManager::ClearChannelRecord(int kind, int channel) {
    CCriticalLock lock(&m_Section);
    if (_IsChannel("ClearChannelRecord", kind, channel)) {
        m_Data.m_Sound[kind][channel].m_Loop = false;
        m_Data.m_Sound[kind][channel].m_FileName.clear();
    }
}

bool CTalkSoundManager::SetVolume(int kind, int channel, int32_t volume) {
    CCriticalLock lock(&m_Section);
    return _IsChannel("SetVolume", kind, channel) && _SetVolume(kind, channel, volume);
}

// The volume is recorded even if the channel is empty or silenced. During a full fade-out or a
// sub-voice mute the sound is set to 0, and the stored value is what the fade back in later uses.
bool CTalkSoundManager::_SetVolume(int kind, int channel, int32_t volume) {
    m_Data.m_Sound[kind][channel].m_Volume = volume;
    CSoundEx* sound = m_pSounds[kind][channel];
    if (sound == nullptr) {
        return false;
    }
    const bool muted = kind == kSubVoiceKind && m_SubVoiceMuted[channel];
    sound->SetVolumeLevel(m_AllFadedOut || muted ? 0 : _AppliedLevel(kind, channel, volume));
    return true;
}

bool CTalkSoundManager::SetPan(int kind, int channel, int32_t pan) {
    CCriticalLock lock(&m_Section);
    return _IsChannel("SetPan", kind, channel) && _SetPan(kind, channel, pan);
}

bool CTalkSoundManager::_SetPan(int kind, int channel, int32_t pan) {
    m_Data.m_Sound[kind][channel].m_Pan = pan;
    CSoundEx* sound = m_pSounds[kind][channel];
    if (sound == nullptr) {
        return false;
    }
    // Pan 45 becomes 450 and pan 150 is held at 1000. The multiplication is done in 64 bits so
    // that an extreme value is clamped and does not overflow.
    sound->SetPanLevel(static_cast<int32_t>(std::clamp<int64_t>(int64_t{pan} * 10, -1000, 1000)));
    return true;
}

bool CTalkSoundManager::Play(int kind, int channel, int32_t count, int32_t fadeMs, double startSeconds) {
    CCriticalLock lock(&m_Section);
    return _IsChannel("Play", kind, channel) && _Play(kind, channel, count, fadeMs, startSeconds);
}

// The loop mark is written before the null test, so it follows the last requested count even on an
// empty channel.
bool CTalkSoundManager::_Play(int kind, int channel, int32_t count, int32_t fadeMs, double startSeconds) {
    m_Data.m_Sound[kind][channel].m_Loop = count == 0;
    CSoundEx* sound = m_pSounds[kind][channel];
    if (sound == nullptr) {
        return false;
    }
    return fadeMs == 0 ? sound->PlayRepeat(count, startSeconds) : sound->FadeIn(count, fadeMs, startSeconds);
}

bool CTalkSoundManager::Stop(int kind, int channel, int32_t fadeMs) {
    CCriticalLock lock(&m_Section);
    if (!_IsChannel("Stop", kind, channel)) {
        return false;
    }
    // Clearing the mark keeps a restore from treating the stopped sound as an endless one. The
    // sound and its file name remain in the channel.
    m_Data.m_Sound[kind][channel].m_Loop = false;
    CSoundEx* sound = m_pSounds[kind][channel];
    if (sound == nullptr) {
        return false;
    }
    return fadeMs == 0 ? sound->Stop() : sound->FadeOut(fadeMs);
}

bool CTalkSoundManager::FadeVolume(int kind, int channel, int32_t volume, int32_t milliseconds) {
    CCriticalLock lock(&m_Section);
    return _IsChannel("FadeVolume", kind, channel) && _FadeVolume(kind, channel, volume, milliseconds);
}

bool CTalkSoundManager::_FadeVolume(int kind, int channel, int32_t volume, int32_t milliseconds) {
    m_Data.m_Sound[kind][channel].m_Volume = volume;
    CSoundEx* sound = m_pSounds[kind][channel];
    if (sound == nullptr) {
        return false;
    }
    sound->FadeVolume(_AppliedLevel(kind, channel, volume), milliseconds);
    return true;
}

void CTalkSoundManager::FadeOutAll(int32_t milliseconds) {
    CCriticalLock lock(&m_Section);
    for (auto& kind : m_pSounds) {
        for (CSoundEx* sound : kind) {
            if (sound != nullptr) {
                sound->FadeVolume(0, milliseconds);
            }
        }
    }
    // While this is set, _SetVolume holds sounds at 0, so a volume command or settings change
    // cannot break the silence.
    m_AllFadedOut = true;
}

void CTalkSoundManager::FadeInAll(int32_t milliseconds) {
    CCriticalLock lock(&m_Section);
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
            // The recorded volume is passed back in, so each sound returns to its latest requested
            // volume, including one set during the silence.
            _FadeVolume(kind, channel, m_Data.m_Sound[kind][channel].m_Volume, milliseconds);
        }
    }
    m_AllFadedOut = false;
}

void CTalkSoundManager::FadeOutKind(int kind, int32_t milliseconds) {
    CCriticalLock lock(&m_Section);
    if (_IsKind("FadeOutKind", kind)) {
        _FadeOutKind(kind, milliseconds);
    }
}

// Only channels holding a sound are marked. The mark makes OnUpdateConfig pass them by; otherwise
// its _SetVolume call would make them audible again.
void CTalkSoundManager::_FadeOutKind(int kind, int32_t milliseconds) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (m_pSounds[kind][channel] != nullptr) {
            m_pSounds[kind][channel]->FadeVolume(0, milliseconds);
            m_Data.m_Sound[kind][channel].m_FadedOut = true;
        }
    }
}

// The channel must hold a sound, which both callers test. The flag makes later _SetVolume calls
// keep a muted channel at 0, while the recorded volume is kept for the way back.
void CTalkSoundManager::_FadeSubVoice(int channel, bool mute) {
    CSoundEx* sound = m_pSounds[kSubVoiceKind][channel];
    const int32_t volume = m_Data.m_Sound[kSubVoiceKind][channel].m_Volume;
    sound->FadeVolume(mute ? 0 : _AppliedLevel(kSubVoiceKind, channel, volume), kSubVoiceFadeMilliseconds);
    m_SubVoiceMuted[channel] = mute;
}

void CTalkSoundManager::MuteSubVoicesOfType(int voiceType) {
    CCriticalLock lock(&m_Section);
    for (int channel = kFirstSubVoice; channel <= kLastSubVoice; ++channel) {
        if (m_pSounds[kSubVoiceKind][channel] != nullptr) {
            const std::string& file = m_Data.m_Sound[kSubVoiceKind][channel].m_FileName;
            // A file of type 53 belongs to speaker type 3, because 53 - 50 = 3. Sub voices that do
            // not match are faded in, so a change of speaker needs no unmute in between.
            _FadeSubVoice(channel, m_pConfig->GetVoiceType(file) - kSubVoiceTypeOffset == voiceType);
        }
    }
}

void CTalkSoundManager::UnmuteSubVoices() {
    CCriticalLock lock(&m_Section);
    for (int channel = kFirstSubVoice; channel <= kLastSubVoice; ++channel) {
        if (m_pSounds[kSubVoiceKind][channel] != nullptr) {
            _FadeSubVoice(channel, false);
        }
    }
}

void CTalkSoundManager::PauseAll() {
    CCriticalLock lock(&m_Section);
    for (auto& kind : m_pSounds) {
        for (CSoundEx* sound : kind) {
            if (sound != nullptr && sound->IsPlay()) {
                sound->Pause();
            }
        }
    }
}

// Only paused sounds are continued, so loaded sounds that were stopped or not yet started stay
// quiet.
void CTalkSoundManager::ResumeAll() {
    CCriticalLock lock(&m_Section);
    for (auto& kind : m_pSounds) {
        for (CSoundEx* sound : kind) {
            if (sound != nullptr && sound->IsPause()) {
                sound->Replay();
            }
        }
    }
}

void CTalkSoundManager::OnUpdateConfig(const CConfigData& /*config*/) {
    CCriticalLock lock(&m_Section);
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
            const TalkSoundManagerData::SOUND_DATA& record = m_Data.m_Sound[kind][channel];
            if (!record.m_FadedOut) {
                _SetVolume(kind, channel, record.m_Volume);
            }
        }
    }
}

// The lock is released on return, so a caller that reads or writes through the pointer should hold
// GetSection() for as long as it does so.
TalkSoundManagerData::SOUND_DATA* CTalkSoundManager::GetRecord(int kind, int channel) {
    CCriticalLock lock(&m_Section);
    return _IsChannel("GetRecord", kind, channel) ? &m_Data.m_Sound[kind][channel] : nullptr;
}

// The manager keeps ownership. The pointer is good only until the channel is next loaded or
// released, as _ReleaseChannel deletes the object.
CSoundEx* CTalkSoundManager::GetSound(int kind, int channel) {
    CCriticalLock lock(&m_Section);
    return _IsChannel("GetSound", kind, channel) ? m_pSounds[kind][channel] : nullptr;
}

bool CTalkSoundManager::IsAllFadedOut() {
    CCriticalLock lock(&m_Section);
    return m_AllFadedOut;
}

bool CTalkSoundManager::IsSubVoiceMuted(int channel) {
    CCriticalLock lock(&m_Section);
    return channel >= 0 && channel < kChannelCount && m_SubVoiceMuted[channel];
}

} // namespace QuonGameSDK4th::GameLibrary
