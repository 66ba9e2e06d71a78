// Device locks by time and by frames.
#include "engine/base/input/KeyBase.h"

#include "platform/system/Clock.h"

namespace QuonGameSDK4th::Base::Input {

void CInputLock::LockTime(int milliseconds) {
    if (milliseconds == 0) {
        m_Mode = Mode::None;
        return;
    }
    m_Amount = milliseconds;
    m_Mode = Mode::Time;
    m_Start = Platform::System::TimeGetTime();
}

void CInputLock::LockFrame(int frames) {
    if (frames == 0) {
        m_Mode = Mode::None;
        return;
    }
    m_Amount = frames;
    m_Mode = Mode::Frames;
}

void CInputLock::Update() {
    switch (m_Mode) {
    case Mode::Time:
        if (static_cast<int64_t>(Platform::System::TimeGetTime() - m_Start) >= m_Amount) {
            m_Mode = Mode::None;
        }
        break;
    case Mode::Frames:
        if (m_Amount == 0) {
            m_Mode = Mode::None;
        } else {
            --m_Amount;
        }
        break;
    case Mode::None:
        break;
    }
}

} // namespace QuonGameSDK4th::Base::Input
