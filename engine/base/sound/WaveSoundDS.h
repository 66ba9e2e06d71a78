// The wave sound on a window's device: short files decoded whole into one buffer, long ones streamed; and
// the registry of every such sound, so that a device can release its sounds before it goes.
#pragma once

#include "engine/base/sound/AudioFile.h"
#include "engine/base/sound/Sound.h"
#include "engine/base/thread/CriticalSection.h"

#include <vector>

namespace QuonGameSDK4th::Base::Sound {

class CDirectSound;

// Files shorter than this many seconds play from one buffer; longer ones stream.
constexpr double kStaticSoundLimit = 3.0;

class IWaveSoundDSBase : public IWaveSound {
public:
    // Takes the sound from a file the caller has opened under that name.
    virtual bool Create(const std::string& name, CAudioFile& file) = 0;
};

// Passes every operation to its static or streamed sound under a lock of its own, so that a device release
// on another thread never pulls the sound away under a caller.
class CWaveSoundDS : public IWaveSound {
public:
    explicit CWaveSoundDS(CDirectSound* device);
    CWaveSoundDS(const CWaveSoundDS&) = delete;
    CWaveSoundDS& operator=(const CWaveSoundDS&) = delete;
    ~CWaveSoundDS() override;

    // Chooses the kind by the file's length: below 3.0 seconds static, otherwise streamed.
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
    bool Restore() override;

    // Test seam: whether the loaded sound streams.
    bool IsStream();

private:
    CDirectSound* m_Device;
    IWaveSoundDSBase* m_Inner = nullptr;
    bool m_Stream = false;
    Thread::CCriticalSection m_Section;
};

class CWaveSoundDSManager {
public:
    static CWaveSoundDSManager* GetInstance();

    void Register(CDirectSound* device, CWaveSoundDS* sound);
    void Unregister(CWaveSoundDS* sound);
    // Releases every live wave sound of the device; the objects stay with their owners.
    void ReleaseDevice(CDirectSound* device);

private:
    struct Entry {
        CDirectSound* device;
        CWaveSoundDS* sound;
        bool alive;
    };

    std::vector<Entry> m_Entries;
    std::vector<Entry> m_Pending;
    bool m_Releasing = false;
    CWaveSoundDS* m_BeingReleased = nullptr;
    Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::Base::Sound
