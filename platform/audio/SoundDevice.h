// The sound device and its buffers: the primary buffer, which sets the output format and plays looping, and
// secondary buffers of PCM that the mixer plays. Results are the numbers of AudioTypes.h; success is 0.
#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/window/WindowHandle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Audio {

class CSoundBuffer;
struct Voice;
// Position notifications are not offered; the query for them always fails.
struct CSoundNotify;

// Made by CreateSoundDevice; Release deletes it. Its buffers outlive it: released with the device, they
// stop and answer Uninitialized until their own Release.
class CSoundDevice {
public:
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    // Once, with a null device id (the default device); opens the output the first device needs.
    HResult Initialize(const void* deviceId);
    // dwSize must be kDeviceCapsSize.
    HResult GetCaps(DeviceCaps* caps);
    // Normal or Priority; the primary buffer's format can be set only at Priority.
    HResult SetCooperativeLevel(Window::WindowHandle window, uint32_t level);
    HResult CreateSoundBuffer(const BufferDesc* desc, CSoundBuffer** buffer);
    uint32_t Release();

private:
    friend HResult CreateSoundDevice(CSoundDevice** device);
    friend void LoseAllBuffers();
    friend class CSoundBuffer;
    CSoundDevice() = default;
    ~CSoundDevice();

    bool m_Initialized = false;
    uint32_t m_Level = 0;
    std::vector<CSoundBuffer*> m_Buffers; // under the mixer's lock
};

// The stand-in for creating the device object; a test can make it fail.
HResult CreateSoundDevice(CSoundDevice** device);

class CSoundBuffer {
public:
    CSoundBuffer(const CSoundBuffer&) = delete;
    CSoundBuffer& operator=(const CSoundBuffer&) = delete;

    // The primary buffer only: the output format it is asked for (the mixer plays 44.1 kHz stereo whatever
    // it is).
    HResult SetFormat(const WaveFormat* format);
    HResult GetFormat(WaveFormat* format, uint32_t sizeAllocated, uint32_t* sizeWritten);
    // Each needs its control flag; values out of range are refused; each reads back exactly as set.
    HResult SetVolume(int32_t volume);
    HResult GetVolume(int32_t* volume);
    HResult SetPan(int32_t pan);
    HResult GetPan(int32_t* pan);
    // 0 returns to the format's rate.
    HResult SetFrequency(uint32_t frequency);
    HResult GetFrequency(uint32_t* frequency);
    // Rounded down to a whole block.
    HResult SetCurrentPosition(uint32_t offset);
    // While playing, the write cursor leads the play cursor by the output's latency; both are whole blocks
    // below the size. Either pointer may be null.
    HResult GetCurrentPosition(uint32_t* play, uint32_t* write);
    // kPlayLooping plays round and round; otherwise the buffer stops itself at its end, back at 0.
    HResult Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    HResult Stop();
    // Any offset below the size, any length up to the size (0 too); the second region is the part that
    // wraps to the start. The regions can be written while the buffer plays elsewhere.
    HResult Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* size1, void** region2,
                 uint32_t* size2, uint32_t flags);
    HResult Unlock(void* region1, uint32_t size1, void* region2, uint32_t size2);
    // Status bits; a lost buffer reports only Status::BufferLost.
    HResult GetStatus(uint32_t* status);
    // Gives a lost buffer back, silent; a test can make it stay lost.
    HResult Restore();
    HResult QueryNotify(CSoundNotify** notify);
    uint32_t Release();

    // Test seams: the flags the buffer was made with, and losing it as another program taking the device
    // would.
    uint32_t GetCreationFlags() const { return m_Flags; }
    void Lose();

private:
    friend class CSoundDevice;
    friend void LoseAllBuffers();
    CSoundBuffer(CSoundDevice* device, uint32_t flags);
    ~CSoundBuffer();

    HResult _Usable() const;
    void _Detach();
    void _Lose();
    void _UpdateGains();

    CSoundDevice* m_Device; // null once the device is released
    const uint32_t m_Flags;
    const bool m_Primary;
    std::unique_ptr<Voice> m_Voice; // secondary buffers
    uint32_t m_Size = 0;
    WaveFormat m_PrimaryFormat;
    bool m_PrimaryPlaying = false;
    int32_t m_Volume = 0;
    int32_t m_Pan = 0;
    bool m_Lost = false;
};

// Test seams.
// Capabilities every device reports from now on (software mixing by default).
void SetDeviceCaps(const DeviceCaps& caps);
void ResetDeviceCaps();
DeviceCaps DefaultDeviceCaps();

// Calls whose failure tests can force.
enum class Call {
    CreateDevice,
    Initialize,
    CooperativePriority,
    CooperativeNormal,
    CreateSoundBuffer,
    SetFormat,
    Play,
    Lock,
    Restore
};
// The next count calls of the kind answer result (count -1: every call until cleared).
void InjectFailure(Call call, HResult result, int count = -1);
void ClearInjectedFailures();
// Loses every secondary buffer of every device.
void LoseAllBuffers();

} // namespace Platform::Audio
