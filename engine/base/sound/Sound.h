// The interface of every sound object: the wave sounds below and the sound objects above them.
#pragma once

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Sound {

// Volumes in hundredths of a decibel (-10000 silent .. 0 full), pans -10000 (left only) .. 10000 (right
// only), positions and lengths in seconds. With nothing loaded every operation answers false, 0 or "".
class ISound {
public:
    virtual bool Load(const std::string& name) = 0;
    virtual void Release() = 0;
    virtual bool Play(bool loop, double start) = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Replay() = 0;
    virtual bool SetCurrentPos(double seconds) = 0;
    virtual double GetCurrentPos() = 0;
    virtual bool SetVolume(int32_t volume) = 0;
    virtual int32_t GetVolume() = 0;
    virtual bool SetPan(int32_t pan) = 0;
    virtual int32_t GetPan() = 0;
    virtual bool SetFrequency(int32_t hz) = 0;
    virtual int32_t GetFrequency() = 0;
    virtual bool IsPlay() = 0;
    virtual bool IsPause() = 0;
    // The loop flag of the last Play.
    virtual bool IsLoop() = 0;
    virtual double GetLength() = 0;
    virtual std::string GetName() = 0;
    virtual ~ISound() = default;
};

// A sound on a sound device buffer, which can be lost and given back.
class IWaveSound : public ISound {
public:
    virtual bool Restore() = 0;
};

} // namespace QuonGameSDK4th::Base::Sound
