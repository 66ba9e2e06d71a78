// The wave sound that the sound objects own, and the table through which every wave sound falls silent
// while the game window is inactive.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/sound/Sound.h"

#include <cstddef>
#include <cstdint>

namespace QuonGameSDK4th::Base::Sound {

class CWaveSoundDS;

// Wave sounds beyond this many live ones are never muted.
constexpr size_t kWaveSoundTableSize = 100000;

// Plays on the device of its window. Every operation but Load, Release, SetVolume and GetName passes to the
// loaded sound (false / 0 without one).
class CWaveSound : public IWaveSound {
public:
    explicit CWaveSound(HWND window);
    CWaveSound(const CWaveSound&) = delete;
    CWaveSound& operator=(const CWaveSound&) = delete;
    ~CWaveSound() override;

    // False for a window without a device. A sound loaded while sounds are muted starts silent.
    bool Load(const std::string& name) override;
    void Release() override;
    bool Play(bool loop, double start) override;
    bool Stop() override;
    bool Pause() override;
    bool Replay() override;
    bool SetCurrentPos(double seconds) override;
    double GetCurrentPos() override;
    // Stored; the loaded sound gets it unless sounds are muted, when it gets silence.
    bool SetVolume(int32_t volume) override;
    int32_t GetVolume() override;
    bool SetPan(int32_t pan) override;
    int32_t GetPan() override;
    bool SetFrequency(int32_t hz) override;
    int32_t GetFrequency() override;
    bool IsPlay() override;
    bool IsPause() override;
    bool IsLoop() override;
    double GetLength() override;
    std::string GetName() override;
    bool Restore() override;

    // Test seam: the loaded sound, null when none.
    CWaveSoundDS* GetInner() { return m_Inner; }

private:
    friend void WaveSoundMuteAll();
    friend void WaveSoundUnmuteAll();

    HWND m_HWnd;
    CWaveSoundDS* m_Inner = nullptr;
    int32_t m_Volume = 0;
    size_t m_Slot = kWaveSoundTableSize; // the table's slot, or the size when the table was full
};

// Called every frame by the game loop; each does something only when the state changes. Mute gives every
// loaded wave sound silence and keeps its stored volume; unmute gives it its stored volume back.
void WaveSoundMuteAll();
void WaveSoundUnmuteAll();

} // namespace QuonGameSDK4th::Base::Sound
