// The talk scene's sound channels: music, effects and voices in 5 kinds of 30 channels, at the levels the
// player's settings give them, with a low-priority loader thread that reads files a script is about to play.
#pragma once

#include "engine/base/sound/SoundEx.h"
#include "engine/base/template/Mediator.h"
#include "engine/base/thread/CriticalSection.h"
#include "engine/base/thread/Event.h"
#include "engine/base/thread/Thread.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"

#include <cstdint>
#include <list>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

class CTalkManager;

// Kinds: 0 music, 1 and 2 effects, 3 voices, 4 sub voices (muted while their speaker talks). Every operation
// takes the one lock the loader shares. A kind outside 0-4 or a channel outside 0-29 changes nothing, answers
// false and is logged.
class CTalkSoundManager : public INotifyUpdateConfig,
                          public Base::Thread::CThread,
                          public Base::Template::mediator<CTalkManager> {
public:
    static constexpr int kKindCount = TalkSoundManagerData::kKindCount;
    static constexpr int kChannelCount = TalkSoundManagerData::kChannelCount;

    // Starts the loader, attached to the application of the building thread, and applies the settings.
    explicit CTalkSoundManager(CConfigData& config);
    CTalkSoundManager(const CTalkSoundManager&) = delete;
    CTalkSoundManager& operator=(const CTalkSoundManager&) = delete;
    // Stops the loader, releases every channel and preload, then joins the loader.
    ~CTalkSoundManager() override;

    // Takes a loaded preload of the same file, kind and channel (dropping unfinished ones for them);
    // otherwise loads the file itself.
    bool LoadSound(int kind, int channel, const std::string& file);
    void ReleaseChannel(int kind, int channel);
    void ReleaseKind(int kind);
    // Every channel, then the preload list.
    void ReleaseAll();
    // The record's loop mark and file name only.
    void ClearChannelRecord(int kind, int channel);

    // Volumes 0-100 and pans -100..100 are stored in the record; false when the channel has no sound.
    bool SetVolume(int kind, int channel, int32_t volume);
    bool SetPan(int kind, int channel, int32_t pan);
    // count 0 loops endlessly (and marks the record for a restore); fadeMs 0 starts at full level.
    bool Play(int kind, int channel, int32_t count, int32_t fadeMs, double startSeconds);
    bool Stop(int kind, int channel, int32_t fadeMs);
    // The loader thread's own stop stays callable beside the channels' one.
    using Base::Thread::CThread::Stop;
    // Neither the all-faded state nor a sub-voice mute holds this fade back.
    bool FadeVolume(int kind, int channel, int32_t volume, int32_t milliseconds);

    void FadeOutAll(int32_t milliseconds);
    void FadeInAll(int32_t milliseconds);
    // The kind's channels stay silent through settings changes and come back silent from a restore.
    void FadeOutKind(int kind, int32_t milliseconds);
    // Sub voices of the speaking voice type fade out, the others back in, over 300 ms.
    void MuteSubVoicesOfType(int voiceType);
    void UnmuteSubVoices();
    void PauseAll();
    void ResumeAll();

    // Queues the file unless it is queued for that kind and channel already, and wakes the loader.
    void RequestPreload(const std::string& file, int kind, int channel);
    void ClearPreload();

    // Records with the play positions of now.
    TalkSoundManagerData CaptureData();
    // Reloads every recorded file; endless sounds resume from their position with a 500 ms fade-in.
    void RestoreData(const TalkSoundManagerData& data);

    void OnUpdateConfig(const CConfigData& config) override;
    void ThreadProc() override;
    void OnRequestStop() override;

    // The lock the talk manager holds around several calls.
    Base::Thread::CCriticalSection& GetSection() { return m_Section; }
    // Null outside the channels. The talk manager writes names and loop marks into the records directly.
    TalkSoundManagerData::SOUND_DATA* GetRecord(int kind, int channel);
    Base::Sound::CSoundEx* GetSound(int kind, int channel);

    // Test seams.
    size_t GetPreloadCount();
    // Whether the list holds an entry for them whose sound the loader has made.
    bool IsPreloaded(const std::string& file, int kind, int channel);
    bool IsAllFadedOut();
    bool IsSubVoiceMuted(int channel);

private:
    struct PreloadEntry {
        Base::Sound::CSoundEx* sound = nullptr;
        std::string file;
        int32_t kind = 0;
        int32_t channel = 0;
    };

    // False, with a line naming the operation, for a kind or channel outside the tables.
    static bool _IsChannel(const char* operation, int kind, int channel);
    static bool _IsKind(const char* operation, int kind);
    // The level 0..1000 a stored volume plays at on the channel, before the mute and the all-faded state.
    int32_t _AppliedLevel(int kind, int channel, int32_t volume) const;
    // The voice type's switch; a type whose switch lies outside the settings counts as off.
    int32_t _VoiceSwitch(const std::string& file) const;
    void _ReleaseChannel(int kind, int channel);
    void _ReleaseAll();
    void _ClearPreload();
    bool _LoadSound(int kind, int channel, const std::string& file);
    bool _SetVolume(int kind, int channel, int32_t volume);
    bool _SetPan(int kind, int channel, int32_t pan);
    bool _Play(int kind, int channel, int32_t count, int32_t fadeMs, double startSeconds);
    bool _FadeVolume(int kind, int channel, int32_t volume, int32_t milliseconds);
    void _FadeOutKind(int kind, int32_t milliseconds);
    // Fades a sub voice out (muted) or back to its level over 300 ms.
    void _FadeSubVoice(int channel, bool mute);

    CConfigData* m_pConfig;
    Base::Sound::CSoundEx* m_pSounds[kKindCount][kChannelCount] = {};
    std::list<PreloadEntry> m_PreloadList;
    TalkSoundManagerData m_Data;
    Base::Thread::CEventManual m_WorkEvent;
    bool m_AllFadedOut = false;
    Base::Thread::CCriticalSection m_Section;
    uint32_t m_CreatorThreadId;
    bool m_SubVoiceMuted[kChannelCount] = {};
};

} // namespace QuonGameSDK4th::GameLibrary
