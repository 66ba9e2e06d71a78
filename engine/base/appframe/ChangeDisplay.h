// Display-mode changers: switching the desktop to a full-screen mode and back.
#pragma once

namespace QuonGameSDK4th::Base::AppFrame {

class IChangeDisplay {
public:
    virtual bool ChangeDisplay(int width, int height, int bits) = 0;
    virtual bool IsModeAvailable(int width, int height, int bits) = 0;
    virtual bool Reset() = 0;
    virtual bool IsChanged() = 0;
    // 1 the system's mode change, 2 DirectDraw.
    virtual int GetType() = 0;
    virtual ~IChangeDisplay() = default;
};

// Through the system's display settings.
class CChangeDisplayWin32API : public IChangeDisplay {
public:
    CChangeDisplayWin32API() = default;
    CChangeDisplayWin32API(const CChangeDisplayWin32API&) = delete;
    CChangeDisplayWin32API& operator=(const CChangeDisplayWin32API&) = delete;
    // Gives the desktop its mode back when it is still changed.
    ~CChangeDisplayWin32API() override;

    // Bits 0 resets. A refused change leaves the changed flag set, so Reset still restores.
    bool ChangeDisplay(int width, int height, int bits) override;
    bool IsModeAvailable(int width, int height, int bits) override;
    bool Reset() override;
    bool IsChanged() override { return m_Changed; }
    int GetType() override { return 1; }

private:
    bool m_Changed = false;
};

} // namespace QuonGameSDK4th::Base::AppFrame
