// The interface of every key device: down, pushed this frame, released this frame.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Input {

class IKeyBase {
public:
    virtual bool Update() = 0;
    virtual bool IsDown(int code) = 0;
    virtual bool IsPush(int code) = 0;
    virtual bool IsRelease(int code) = 0;
    virtual ~IKeyBase() = default;
};

// A device lock by time or by frames, during which it reports nothing.
class CInputLock {
public:
    // 0 unlocks.
    void LockTime(int milliseconds);
    // A frame lock of n covers the next n updates and ends on the one after.
    void LockFrame(int frames);
    bool IsLock() const { return m_Mode != Mode::None; }
    // Counts one update.
    void Update();

private:
    enum class Mode { None, Time, Frames };
    Mode m_Mode = Mode::None;
    int m_Amount = 0;
    uint32_t m_Start = 0;
};

} // namespace QuonGameSDK4th::Base::Input
