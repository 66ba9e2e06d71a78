// The frame pacer of the main loop: a period in 16.16 fixed-point milliseconds.
#pragma once

#include "engine/base/timer/Timer.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Timer {

class IFPSTimer {
public:
    virtual void Start() = 0;
    virtual int32_t GetElapsed() = 0;
    virtual void Wait() = 0;
    virtual bool IsSkip() = 0;
    virtual void Reset() = 0;
    virtual void SetFPS(uint32_t fps) = 0;
    virtual uint32_t GetFPS() = 0;
    virtual ~IFPSTimer() = default;
};

// Frames last whole milliseconds; the fraction of the period carries into the next frame, so 60 frames at
// 60 fps take 999 ms. A frame more than 250 ms late is forgotten; three or more periods late skips drawing.
class CFPSTimer : public IFPSTimer {
public:
    CFPSTimer();

    // Restarts the frame stopwatch at the start of a frame.
    void Start() override;
    // The frame's elapsed milliseconds; at two periods or more the pacing is reset instead (and 0 returned).
    int32_t GetElapsed() override;
    // Sleeps until the next frame is due.
    void Wait() override;
    bool IsSkip() override { return m_Skip; }
    void Reset() override;
    // 0 keeps the period in force.
    void SetFPS(uint32_t fps) override;
    uint32_t GetFPS() override { return m_FPS; }

private:
    uint32_t m_FPS = 60;
    uint32_t m_DueTime = 0;
    uint32_t m_Period = 0;
    uint32_t m_Accumulator = 0;
    bool m_Skip = false;
    CTimer m_FrameTimer;
};

} // namespace QuonGameSDK4th::Base::Timer
