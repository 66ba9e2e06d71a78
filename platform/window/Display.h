// The desktop display: its mode, the modes a full screen may take, and switching to and from full screen.
#pragma once

namespace Platform::Window {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bits = 0;
    int refresh = 0;
};

class IDisplay {
public:
    virtual ~IDisplay() = default;
    virtual DisplayMode GetDesktopMode() = 0;
    // The desktop's colour depth, known without starting the video system.
    virtual int GetDesktopBits() = 0;
    // Whether a full screen of that size and colour depth can be had; 15 bits count as 16.
    virtual bool IsModeAvailable(int width, int height, int bits) = 0;
    // Puts the calling thread's desktop windows into full screen at that mode.
    virtual bool ChangeMode(int width, int height, int bits) = 0;
    // Back to the desktop's own mode.
    virtual bool RestoreMode() = 0;
};

// The display in use: the desktop's, unless a test installed another.
IDisplay& GetDisplay();
// Installs a display (not owned); null restores the desktop's.
void SetDisplay(IDisplay* display);

} // namespace Platform::Window
