// A mouse whose position and buttons the test sets: buttons given in m_Next are held from the next Update on.
#pragma once

#include "engine/base/input/Mouse.h"

namespace CorvelTest {

class FakeMouse : public QuonGameSDK4th::Base::Input::IMouse {
public:
    bool Update() override {
        m_Lock.Update();
        for (int b = 0; b < 3; ++b) {
            m_Before[b] = m_Now[b];
            m_Now[b] = m_Next[b];
        }
        return true;
    }
    bool IsDown(int) override { return false; }
    bool IsPush(int) override { return false; }
    bool IsRelease(int) override { return false; }
    bool SetPos(const QuonGameSDK4th::Base::Input::MousePoint& point) override {
        m_Pos = point;
        return true;
    }
    bool SetPos(int x, int y) override { return SetPos(QuonGameSDK4th::Base::Input::MousePoint{x, y}); }
    QuonGameSDK4th::Base::Input::MousePoint GetPos() override {
        return m_Lock.IsLock() ? QuonGameSDK4th::Base::Input::MousePoint{} : m_Pos;
    }
    void GetPos(int* x, int* y) override {
        *x = GetPos().x;
        *y = GetPos().y;
    }
    bool IsLeftDown() override { return _Now(0); }
    bool IsRightDown() override { return _Now(1); }
    bool IsMiddleDown() override { return _Now(2); }
    bool IsLeftPush() override { return _Now(0) && !m_Before[0]; }
    bool IsRightPush() override { return _Now(1) && !m_Before[1]; }
    bool IsMiddlePush() override { return _Now(2) && !m_Before[2]; }
    bool IsLeftRelease() override { return _Free() && !m_Now[0] && m_Before[0]; }
    bool IsRightRelease() override { return _Free() && !m_Now[1] && m_Before[1]; }
    bool IsMiddleRelease() override { return _Free() && !m_Now[2] && m_Before[2]; }
    int GetWheel() override { return 0; }
    void LockTime(int milliseconds) override { m_Lock.LockTime(milliseconds); }
    void LockFrame(int frames) override { m_Lock.LockFrame(frames); }
    bool IsLock() override { return m_Lock.IsLock(); }
    bool IsValid() override { return true; }

    bool m_Next[3] = {};

private:
    bool _Free() const { return !m_Lock.IsLock(); }
    bool _Now(int b) const { return _Free() && m_Now[b]; }

    QuonGameSDK4th::Base::Input::CInputLock m_Lock;
    QuonGameSDK4th::Base::Input::MousePoint m_Pos;
    bool m_Now[3] = {};
    bool m_Before[3] = {};
};

} // namespace CorvelTest
