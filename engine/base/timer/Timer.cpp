// Millisecond stopwatches.
#include "engine/base/timer/Timer.h"

#include "platform/system/Clock.h"

namespace QuonGameSDK4th::Base::Timer {

void CNormalTimer::Clear() {
    m_Elapsed = 0;
    m_StartTime = 0;
}

void CNormalTimer::Start() {
    m_Elapsed = 0;
    m_StartTime = Platform::System::TimeGetTime();
}

void CNormalTimer::Stop() {
    if (m_StartTime == 0) {
        return; // already stopped: adding the raw clock would ruin the elapsed time
    }
    m_Elapsed += static_cast<int32_t>(Platform::System::TimeGetTime() - m_StartTime);
    m_StartTime = 0;
}

void CNormalTimer::Pause() {
    Stop();
}

void CNormalTimer::Resume() {
    m_StartTime = Platform::System::TimeGetTime();
}

int32_t CNormalTimer::GetTime() {
    if (m_StartTime != 0) {
        const uint32_t now = Platform::System::TimeGetTime();
        m_Elapsed += static_cast<int32_t>(now - m_StartTime);
        m_StartTime = now;
    }
    return m_Elapsed;
}

void CNormalTimer::SetTime(int32_t milliseconds) {
    m_Elapsed = milliseconds;
    m_StartTime = Platform::System::TimeGetTime();
}

} // namespace QuonGameSDK4th::Base::Timer
