// The sound objects every part of the program owns: the facade over one wave sound (CSound), its locked form
// for any thread (CSharedSound), and CSoundEx with level scales, timed fades and counted repeats.
#pragma once

#include "engine/base/appframe/WinMsgHook.h"
#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/math/Counter.h"
#include "engine/base/sound/Sound.h"
#include "engine/base/thread/CriticalSection.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::AppFrame {
class IAppBase;
}
namespace QuonGameSDK4th::Base::Timer {
class IIntervalTimer;
}

namespace QuonGameSDK4th::Base::Sound {

class CWaveSound;

// Levels: volume 0..1000 (outside taken as |L| clamped) and pan -1000..1000, on a logarithmic curve onto
// hundredths of a decibel. Every level maps to a distinct value, so reading one back gives the level set.
int32_t VolumeOfLevel(int32_t level);
int32_t PanOfLevel(int32_t level);
// The smallest level whose volume is at least the given one (0 when none is); the pan counterpart looks
// outward from 0 on the value's side.
int32_t LevelOfVolume(int32_t volume);
int32_t LevelOfPan(int32_t pan);

// Owns one wave sound on the window of the thread that built it. With nothing loaded every operation answers
// false, 0 or "" (SetVolume still stores the volume).
class CSound : public ISound, public AppFrame::IWinMsgHook {
public:
    CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;
    ~CSound() override;

    // Releases what was loaded first; a failure leaves the object empty.
    bool Load(const std::string& name) override;
    void Release() override;
    bool Play(bool loop, double start) override;
    bool Stop() override;
    bool Pause() override;
    bool Replay() override;
    bool SetCurrentPos(double seconds) override;
    double GetCurrentPos() override;
    bool SetVolume(int32_t volume) override;
    // The last volume set, whatever the window mute made of it; 0 after Release.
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
    // The window whose sound device the next Load uses.
    virtual void SetHWnd(HWND window);

    // On activation messages a loaded sound sets its stored volume again; never handles the message.
    LRESULT OnWinMsg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;

protected:
    HWND m_HWnd;
    CWaveSound* m_pWaveSound = nullptr;
    int32_t m_Volume = 0;
};

// Every operation under the object's lock, so any thread may call it.
class CSharedSound : public CSound {
public:
    bool Load(const std::string& name) override;
    void Release() override;
    bool Play(bool loop, double start) override;
    bool Stop() override;
    bool Pause() override;
    bool Replay() override;
    bool SetCurrentPos(double seconds) override;
    double GetCurrentPos() override;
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
    void SetHWnd(HWND window) override;
    LRESULT OnWinMsg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;

protected:
    Thread::CCriticalSection m_Section;
};

// Fades and counted repeats run on the interval timer of the application whose thread built the object.
// Without one (a thread of no application) fades jump to their target at once, a fade-out stops at once, and
// a counted repeat plays looped. Play, Load and Release end every fade and repeat first (through Stop).
class CSoundEx : public CSharedSound {
public:
    CSoundEx();
    // Ends fades and repeats and waits until the timer can no longer call this object.
    ~CSoundEx() override;

    bool Load(const std::string& name) override;
    void Release() override;
    bool Play(bool loop, double start) override;
    // Ends the volume fade (with a fade-out's stop), the pan fade and the repeat, then stops the sound.
    bool Stop() override;
    // Pause and Replay hold and resume the timer entries of running fades and repeats with the sound.
    bool Pause() override;
    bool Replay() override;
    bool SetCurrentPos(double seconds) override;
    double GetCurrentPos() override;
    // Ends a running volume fade (jumping to its target) first.
    bool SetVolume(int32_t volume) override;
    int32_t GetVolume() override;
    // Ends a running pan fade first.
    bool SetPan(int32_t pan) override;
    int32_t GetPan() override;
    bool SetFrequency(int32_t hz) override;
    int32_t GetFrequency() override;
    bool IsPlay() override;
    bool IsPause() override;
    bool IsLoop() override;
    double GetLength() override;
    std::string GetName() override;
    void SetHWnd(HWND window) override;
    LRESULT OnWinMsg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;

    // 0 loops, 1 plays once, a negative count loops; n >= 2 plays n times back to back.
    virtual bool PlayRepeat(int32_t count, double start);
    // Plays (as PlayRepeat) from silence up to the volume level set before, over milliseconds.
    virtual bool FadeIn(int32_t count, int32_t milliseconds, double start);
    // Fades to level 0 and stops.
    virtual bool FadeOut(int32_t milliseconds);
    // First tick 10 ms on, then every 15 ms, over milliseconds / 15 steps (at least one; a negative time
    // counts as 0). A fade running already jumps to its target first.
    virtual void FadeVolume(int32_t level, int32_t milliseconds);
    virtual void FadePan(int32_t level, int32_t milliseconds);
    virtual bool SetVolumeLevel(int32_t level);
    virtual int32_t GetVolumeLevel();
    virtual bool SetPanLevel(int32_t level);
    virtual int32_t GetPanLevel();

    // Test seams.
    bool IsVolumeFading();
    bool IsPanFading();
    bool IsRepeating();
    int32_t GetPlaysLeft();

private:
    Timer::IIntervalTimer* _GetTimer() const;
    void _FadeVolume(int32_t level, int32_t milliseconds, bool stopAfter);
    void _OnVolumeFade();
    void _OnPanFade();
    void _OnRepeat();
    void _EndVolumeFade();
    void _EndPanFade();
    void _EndRepeat();
    void _ApplyVolumeLevel(int32_t level);
    void _ApplyPanLevel(int32_t level);
    int32_t _AddEntry(void (CSoundEx::*tick)(), int64_t firstDelay, uint32_t interval);

    bool m_VolumeFading = false;
    bool m_PanFading = false;
    bool m_Repeating = false;
    int32_t m_VolumeFadeEntry = 0;
    int32_t m_PanFadeEntry = 0;
    int32_t m_RepeatEntry = 0;
    Math::CLinearCounter m_VolumeCounter;
    Math::CLinearCounter m_PanCounter;
    bool m_StopAfterFade = false;
    int32_t m_PlaysLeft = 0;
    AppFrame::IAppBase* m_pApp;
    Thread::CCriticalSection m_ExSection;
};

} // namespace QuonGameSDK4th::Base::Sound
