// The frame pacer of the main loop.
#include "engine/base/timer/FPSTimer.h"

#include "platform/system/Clock.h"

namespace QuonGameSDK4th::Base::Timer {
namespace {

constexpr uint32_t kForgottenDelay = 250;

} // namespace

CFPSTimer::CFPSTimer() {
    m_FPS = 0;
    SetFPS(60);
}

void CFPSTimer::Start() {
    m_FrameTimer.Start();
}

int32_t CFPSTimer::GetElapsed() {
    const int32_t elapsed = m_FrameTimer.GetTime();
    if (elapsed >= static_cast<int32_t>((m_Period >> 16) * 2)) {
        Reset();
        return 0;
    }
    return elapsed;
}

void CFPSTimer::Wait() {
    const uint32_t now = Platform::System::TimeGetTime();
    m_Accumulator = m_Period + (m_Accumulator & 0xFFFF);
    const uint32_t length = m_Accumulator >> 16;
    const uint32_t sinceDue = now - m_DueTime;
    if (sinceDue >= length) {
        uint32_t late = sinceDue - length;
        if (late > kForgottenDelay) {
            late = 0;
        }
        m_Skip = late >= 3 * length;
        m_DueTime = now - late;
        Platform::System::Sleep(0);
    } else {
        Platform::System::Sleep(length - sinceDue);
        m_DueTime += length;
        m_Skip = false;
    }
}

void CFPSTimer::Reset() {
    if (m_FPS == 0) {
        return;
    }
    m_FrameTimer.Start();
    m_DueTime = Platform::System::TimeGetTime();
    m_Accumulator = 0;
    m_Skip = false;
    m_Period = 65536000u / m_FPS;
}

void CFPSTimer::SetFPS(uint32_t fps) {
    if (fps == m_FPS) {
        return;
    }
    m_FPS = fps;
    Reset();
}

} // namespace QuonGameSDK4th::Base::Timer
