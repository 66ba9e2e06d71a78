// The script sound: a sound object with its kind (music, effect or voice) and the two factors of its level,
// the script's and the kind's configured volume.
#pragma once

#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/Task.h"

#include <cstdint>

namespace QuonGameSDK4th::GameFrameWithScript {

// Levels run 0..1000; the sound plays at the script level x the configured volume / 1000. Fades and repeats
// run on the application's interval timer, so they go on between the script's frames.
class CGameScript_SoundTask : public GameBase::ITask {
public:
    static constexpr int32_t kNoKind = -1;

    CGameScript_SoundTask() = default;
    CGameScript_SoundTask(const CGameScript_SoundTask&) = delete;
    CGameScript_SoundTask& operator=(const CGameScript_SoundTask&) = delete;
    ~CGameScript_SoundTask() override { m_Sound.Release(); }

    void Init() override {}
    void Update() override {}
    void Draw() override {}
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // Stores the script level and applies it under the configured volume; the sound's result.
    bool SetLevel(int32_t level);
    // Stores the kind's volume and applies the stored level under it.
    void SetConfigVolume(int32_t volume);
    // The level a fade to the script level would end at.
    int32_t GetAppliedLevel(int32_t level) const { return level * m_ConfigVolume / 1000; }

    Base::Sound::CSoundEx m_Sound;
    int32_t m_ConfigVolume = 1000;
    int32_t m_Level = 1000;
    int32_t m_Kind = kNoKind;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
