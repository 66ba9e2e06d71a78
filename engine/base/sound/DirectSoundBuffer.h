// The process-wide buffer settings and the locked wrappers of sound device buffers, with their results
// 1 (done), 0 (failed) and -1 (the buffer is lost).
#pragma once

#include "engine/base/sound/AudioFile.h"
#include "engine/base/thread/CriticalSection.h"
#include "platform/audio/SoundDevice.h"

#include <atomic>
#include <cstdint>

namespace QuonGameSDK4th::Base::Sound {

class CDirectSound;

// Read whenever a buffer is made or restored.
class CDirectSoundConfig {
public:
    struct _InnerConfig {
        std::atomic<bool> ctrlPan{true};        // buffers get pan control
        std::atomic<bool> ctrlFrequency{false}; // buffers get frequency control
        std::atomic<bool> globalFocus{true};    // buffers play on while another program has the focus
        std::atomic<bool> hardware{false};      // off: buffers are mixed in software; set by the device test
    };
    static _InnerConfig* _GetInnerConfig();
};

// Every call holds the wrapper's lock and answers false / 0, logging nothing, without a device or buffer.
class IDSoundBuffer {
public:
    // A silent buffer of the format and size, with the controls the settings ask for.
    virtual bool Create(const WAVEFORMATEX* format, uint32_t bytes, bool notify) = 0;
    virtual void Release() = 0;
    virtual bool SetFormat(const WAVEFORMATEX* format) = 0;
    virtual bool GetFormat(WAVEFORMATEX* format) = 0;
    virtual bool SetVolume(int32_t volume) = 0;
    virtual bool GetVolume(int32_t* volume) = 0;
    virtual bool SetPan(int32_t pan) = 0;
    virtual bool GetPan(int32_t* pan) = 0;
    virtual bool SetFrequency(uint32_t hz) = 0;
    virtual bool GetFrequency(uint32_t* hz) = 0;
    virtual bool SetCurrentPosition(uint32_t offset) = 0;
    virtual bool GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
    virtual int Play(bool loop) = 0;
    virtual bool Stop() = 0;
    virtual int Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* size1, void** region2,
                     uint32_t* size2) = 0;
    virtual bool Unlock(void* region1, uint32_t size1, void* region2, uint32_t size2) = 0;
    // 1 with the status read, -1 when it has the lost bit, 0 when the call failed.
    virtual int GetStatus(uint32_t* status) = 0;
    virtual int Restore() = 0;
    // Position notifications are never offered: null.
    virtual Platform::Audio::CSoundNotify* GetNotify() = 0;
    virtual ~IDSoundBuffer() = default;
};

class CDirectSoundBuffer : public IDSoundBuffer {
public:
    explicit CDirectSoundBuffer(CDirectSound* device);
    CDirectSoundBuffer(const CDirectSoundBuffer&) = delete;
    CDirectSoundBuffer& operator=(const CDirectSoundBuffer&) = delete;
    ~CDirectSoundBuffer() override;

    bool Create(const WAVEFORMATEX* format, uint32_t bytes, bool notify) override;
    void Release() override;
    bool SetFormat(const WAVEFORMATEX* format) override;
    bool GetFormat(WAVEFORMATEX* format) override;
    bool SetVolume(int32_t volume) override;
    bool GetVolume(int32_t* volume) override;
    bool SetPan(int32_t pan) override;
    bool GetPan(int32_t* pan) override;
    bool SetFrequency(uint32_t hz) override;
    bool GetFrequency(uint32_t* hz) override;
    bool SetCurrentPosition(uint32_t offset) override;
    bool GetCurrentPosition(uint32_t* play, uint32_t* write) override;
    int Play(bool loop) override;
    bool Stop() override;
    int Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* size1, void** region2,
             uint32_t* size2) override;
    bool Unlock(void* region1, uint32_t size1, void* region2, uint32_t size2) override;
    int GetStatus(uint32_t* status) override;
    int Restore() override;
    Platform::Audio::CSoundNotify* GetNotify() override;

    // Test seam: the device buffer underneath, null when none.
    Platform::Audio::CSoundBuffer* GetSoundBuffer();

protected:
    Platform::Audio::CSoundBuffer* _Usable();

    CDirectSound* m_Device;
    Platform::Audio::CSoundBuffer* m_Buffer = nullptr;
    Platform::Audio::CSoundNotify* m_Notify = nullptr;
    Thread::CCriticalSection m_Section;
};

// The primary buffer: the output format, played looping for the life of the device.
class CDirectSoundPrimaryBuffer : public CDirectSoundBuffer {
public:
    using CDirectSoundBuffer::CDirectSoundBuffer;
    virtual bool CreatePrimary(const WAVEFORMATEX* format);
};

} // namespace QuonGameSDK4th::Base::Sound
