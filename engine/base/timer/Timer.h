// Millisecond stopwatches over the system clock.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Timer {

class ITimer {
public:
    virtual void Clear() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Elapsed milliseconds; a stopped stopwatch gives the same value on every call.
    virtual int32_t GetTime() = 0;
    virtual void SetTime(int32_t milliseconds) = 0;
    virtual ~ITimer() = default;
};

// A stopwatch over the multimedia clock. Differences are taken modulo 2^32, so the clock's wrap does not
// disturb it.
class CNormalTimer : public ITimer {
public:
    void Clear() override;
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    int32_t GetTime() override;
    void SetTime(int32_t milliseconds) override;

private:
    int32_t m_Elapsed = 0;
    uint32_t m_StartTime = 0; // 0 while not running
};

// The stopwatch of the engine. The host's monotonic clock counts single milliseconds, so the multimedia
// clock is always the one chosen.
class CTimer : public ITimer {
public:
    void Clear() override { m_Inner.Clear(); }
    void Start() override { m_Inner.Start(); }
    void Stop() override { m_Inner.Stop(); }
    void Pause() override { m_Inner.Pause(); }
    void Resume() override { m_Inner.Resume(); }
    int32_t GetTime() override { return m_Inner.GetTime(); }
    void SetTime(int32_t milliseconds) override { m_Inner.SetTime(milliseconds); }

private:
    CNormalTimer m_Inner;
};

} // namespace QuonGameSDK4th::Base::Timer
