// The slash effects' common frame: a timeline of steps with delays, white flashes, a horizontal shake and
// ten sound slots, played in an 800 x 600 area at the window's top-left corner.
#pragma once

#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/Task.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

class CConfigData;

class CZangekiBase : public GameBase::ITask {
public:
    static constexpr int kSoundCount = 10;
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // The configuration gives the sound-effect volume; without one every sound plays at level 0.
    explicit CZangekiBase(CConfigData* config);

    void Init() override {}
    // Pictures, then the delay or one timeline step, then the flash count, then one shake step.
    void Update() override;
    // Only the white fill while a flash lasts; the kind's pictures otherwise.
    void Draw() override;
    void Refresh() override { RefreshPictures(); }
    void OnSuspend() override { SuspendPictures(); }
    void OnResume() override { ResumePictures(); }
    void OnRemove() override {}

    // Loads the kind's sounds and pictures and sets the step to 1.
    virtual void Start(int32_t a, int32_t b) = 0;
    virtual void End() { m_Step = 0; }
    virtual bool IsEnd() { return m_Step == 0; }
    virtual void UpdatePictures() = 0;
    virtual void Step() = 0;
    virtual void DrawPictures() = 0;
    virtual void RefreshPictures() = 0;
    virtual void SuspendPictures() = 0;
    virtual void ResumePictures() = 0;

    // Mode 0 none, 1 decaying, 2 steady; the offset starts from (0, 0) and takes one step at once.
    void StartShake(int32_t mode);
    // Mode 0 and the offset and counter back to 0.
    void StopShake();
    // At percent of the sound-effect volume setting, centred, once from the start. Silent for a slot outside
    // 0..9 or a sound that did not load.
    virtual void PlaySe(int32_t slot, int32_t percent);
    // Over (0, 0)-(800, 600), blended by the colour's alpha.
    virtual void FillScreen(uint32_t color);

    int32_t GetStep() const { return m_Step; }
    int32_t GetShakeX() const { return m_ShakeX; }
    int32_t GetShakeY() const { return m_ShakeY; }
    int32_t GetShakeMode() const { return m_ShakeMode; }
    int32_t GetFlash() const { return m_Flash; }
    int32_t GetDelay() const { return m_Delay; }
    Base::Sound::CSoundEx& GetSound(int32_t slot) { return m_Sounds[slot]; }

protected:
    // Slot must be in 0..9; a missing file leaves the slot empty and silent.
    void _LoadSound(int32_t slot, const char* fileName);
    void _ShakeStep();

    int32_t m_ShakeMode = 0;
    int32_t m_ShakeX = 0;
    int32_t m_ShakeY = 0;
    int32_t m_ShakeCounter = 0;
    int32_t m_Flash = 0;
    int32_t m_Delay = 0;
    CConfigData* m_pConfigData;
    Base::Sound::CSoundEx m_Sounds[kSoundCount];
    // 0 after construction and at the end.
    int32_t m_Step = 0;
};

} // namespace QuonGameSDK4th::GameLibrary
