// The sound device of each window (CDirectSound), their registry by window handle, and the holder inside
// the application frame that gives a window's device back when the frame goes.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/sound/DirectSoundBuffer.h"
#include "engine/base/thread/CriticalSection.h"
#include "platform/audio/SoundDevice.h"

#include <vector>

namespace QuonGameSDK4th::Base::Sound {

using DSCAPS = Platform::Audio::DeviceCaps;

// One window's device: created at the priority level with a looping primary buffer of 44.1 kHz 16-bit
// stereo, or at the normal level without one.
class CDirectSound {
public:
    explicit CDirectSound(HWND window);
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;
    ~CDirectSound();

    // False, with its message, when no usable device came of it.
    bool _Initialize();
    bool _CreatePrimaryBuffer();

    HWND GetHWnd() const { return m_HWnd; }
    // Null when creation failed.
    Platform::Audio::CSoundDevice* GetDirectSound() const { return m_DirectSound; }
    const DSCAPS& GetCaps() const { return m_Caps; }
    CDirectSoundPrimaryBuffer* GetPrimaryBuffer() const { return m_PrimaryBuffer; }
    bool IsInitialized() const { return m_Initialized; }

private:
    void _ReleasePrimaryBuffer();
    void _Release();

    HWND m_HWnd;
    Platform::Audio::CSoundDevice* m_DirectSound = nullptr;
    DSCAPS m_Caps;
    CDirectSoundPrimaryBuffer* m_PrimaryBuffer = nullptr;
    bool m_Initialized = false;
    bool m_ComInitialized = false;
};

// Devices by window, one per window.
class CDirectSoundManager {
public:
    static CDirectSoundManager* GetInstance();

    // Creates and registers the window's device; false (with a message) when the window has one already or
    // no device could be made.
    static bool Initialize(HWND window);
    // The window's device, or null.
    static CDirectSound* Find(HWND window);
    // Releases the wave sounds of the window's device, then the device; nothing for a window without one.
    static void Release(HWND window);

    CDirectSoundManager() = default;
    CDirectSoundManager(const CDirectSoundManager&) = delete;
    CDirectSoundManager& operator=(const CDirectSoundManager&) = delete;
    // Devices still registered are reported and deleted.
    ~CDirectSoundManager();

    // The same on this registry (the static forms use the process's one).
    bool Add(HWND window);
    CDirectSound* Get(HWND window);
    void Remove(HWND window);
    // Held by a wave sound while it loads on a device, so that the device cannot go meanwhile.
    Thread::CCriticalSection* GetSection() { return &m_Section; }

private:
    std::vector<CDirectSound*> m_Devices;
    Thread::CCriticalSection m_Section;
};

// Holds the window whose device a frame made, and gives that device back when it goes.
class CDirectSoundFrame {
public:
    CDirectSoundFrame() = default;
    CDirectSoundFrame(const CDirectSoundFrame&) = delete;
    CDirectSoundFrame& operator=(const CDirectSoundFrame&) = delete;
    ~CDirectSoundFrame() { CDirectSoundManager::Release(m_Window); }

    void SetWindow(HWND window) { m_Window = window; }

private:
    HWND m_Window = nullptr;
};

} // namespace QuonGameSDK4th::Base::Sound
