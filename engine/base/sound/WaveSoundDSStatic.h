// A sound decoded whole into one buffer of its device.
#pragma once

#include "engine/base/sound/DirectSoundBuffer.h"
#include "engine/base/sound/WaveSoundDS.h"

namespace QuonGameSDK4th::Base::Sound {

class CWaveSoundDSStatic : public IWaveSoundDSBase {
public:
    explicit CWaveSoundDSStatic(CDirectSound* device);
    CWaveSoundDSStatic(const CWaveSoundDSStatic&) = delete;
    CWaveSoundDSStatic& operator=(const CWaveSoundDSStatic&) = delete;
    ~CWaveSoundDSStatic() override;

    bool Create(const std::string& name, CAudioFile& file) override;
    bool Load(const std::string& name) override;
    void Release() override;
    // A playing sound is faded out first.
    bool Play(bool loop, double start) override;
    // Fades out over about 20 ms (blocking), then rewinds; a sound not playing keeps its position.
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
    bool IsPause() override { return m_Paused; }
    bool IsLoop() override { return m_Loop; }
    double GetLength() override { return m_Length; }
    std::string GetName() override { return m_Name; }
    // Gives a lost buffer back by loading the file again, with its position, levels and state.
    bool Restore() override;

private:
    bool _IsPlaying();
    int _Play(bool loop);
    bool _FadeOut();

    CDirectSound* m_Device;
    IDSoundBuffer* m_Buffer = nullptr;
    std::string m_Name;
    double m_Length = 0.0;
    uint32_t m_BytesPerSecond = 0;
    bool m_Loop = false;
    bool m_Paused = false;
};

// The blocking fade-out of both kinds: about 20 ms from the buffer's volume down, then the buffer stops
// and gets its volume back. The result is the stop's.
bool FadeOutAndStop(IDSoundBuffer* buffer);

} // namespace QuonGameSDK4th::Base::Sound
