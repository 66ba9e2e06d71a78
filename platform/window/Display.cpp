// The desktop display on SDL. The desktop always counts as 32 bits per pixel; a full screen keeps the
// window's own size and is scaled to the desktop, so every size is available at 16 and 32 bits.
#include "platform/window/Display.h"

#include "platform/system/ThreadInfo.h"
#include "platform/window/Desktop.h"

#include <SDL.h>

#include <atomic>

namespace Platform::Window {
namespace {

constexpr int kDesktopBits = 32;
constexpr int kDefaultRefresh = 60;

class CDesktopDisplay : public IDisplay {
public:
    DisplayMode GetDesktopMode() override {
        DisplayMode mode{1280, 720, kDesktopBits, kDefaultRefresh};
        SDL_DisplayMode desktop{};
        if (Desktop::EnsureVideo() && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            mode.width = desktop.w;
            mode.height = desktop.h;
            mode.refresh = desktop.refresh_rate > 0 ? desktop.refresh_rate : kDefaultRefresh;
        }
        return mode;
    }

    int GetDesktopBits() override { return kDesktopBits; }

    bool IsModeAvailable(int width, int height, int bits) override {
        return width > 0 && height > 0 && (bits == 15 || bits == 16 || bits == 32);
    }

    bool ChangeMode(int width, int height, int bits) override {
        if (!IsModeAvailable(width, height, bits)) {
            return false;
        }
        return SetOwnWindows(true);
    }

    bool RestoreMode() override { return SetOwnWindows(false); }

private:
    static bool SetOwnWindows(bool fullScreen) {
        const uint32_t self = System::GetCurrentThreadId();
        bool ok = true;
        for (CNativeWindow* window : Registry::DesktopWindows()) {
            if (window->m_OwnerThread == self && window->m_FullScreen != fullScreen) {
                ok = Desktop::SetFullScreen(*window, fullScreen) && ok;
            }
        }
        return ok;
    }
};

std::atomic<IDisplay*> g_Installed{nullptr};

} // namespace

IDisplay& GetDisplay() {
    static CDesktopDisplay desktop;
    IDisplay* installed = g_Installed.load();
    return installed ? *installed : desktop;
}

void SetDisplay(IDisplay* display) {
    g_Installed.store(display);
}

} // namespace Platform::Window
