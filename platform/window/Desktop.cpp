// Desktop windows on SDL: creation, geometry, full screen, and events turned into messages.
#include "platform/window/Desktop.h"

#include "platform/system/Signals.h"
#include "platform/system/ThreadInfo.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/Input.h"
#include "platform/window/KeyMap.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Window::Desktop {
namespace {

constexpr const char* kRecordKey = "corvel.window";

// A busy X server now and then refuses a connection: three more tries, under a second in all.
constexpr uint32_t kRetryPauses[] = {100, 200, 300};

std::mutex g_VideoLock;
std::optional<std::string> g_RefusedDisplay;
std::atomic<uint32_t> g_DesktopThread{0};

intptr_t PackPoint(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                 static_cast<uint16_t>(x));
}

void Post(CNativeWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    Registry::Post(window->m_OwnerThread, {window, message, wparam, lparam});
}

uintptr_t ButtonFlags() {
    const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    uintptr_t flags = 0;
    flags |= (buttons & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0;
    flags |= (buttons & SDL_BUTTON_RMASK) ? MK_RBUTTON : 0;
    flags |= (buttons & SDL_BUTTON_MMASK) ? MK_MBUTTON : 0;
    return flags;
}

void Activate(CNativeWindow* window, bool active) {
    const bool wasActive = Registry::GetActive() == window;
    if (active == wasActive) {
        return;
    }
    Registry::SetActive(active ? window : nullptr);
    Post(window, WM_ACTIVATEAPP, active ? 1 : 0, 0);
    Post(window, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    CNativeWindow* window = FindRecord(event.windowID);
    if (!window) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Post(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Activate(window, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Activate(window, false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        window->m_Iconic = true;
        Post(window, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        window->m_Iconic = false;
        Post(window, WM_SIZE, SIZE_RESTORED, PackPoint(window->m_Width, window->m_Height));
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (!window->m_FullScreen) {
            window->m_X = event.data1;
            window->m_Y = event.data2;
        }
        break;
    case SDL_WINDOWEVENT_LEAVE:
        SetPointer(window, -1, -1);
        break;
    default:
        break;
    }
}

void TranslateButton(const SDL_MouseButtonEvent& event, bool down) {
    CNativeWindow* window = FindRecord(event.windowID);
    int virtualKey = 0;
    uint32_t message = 0;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        virtualKey = VK_LBUTTON;
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        break;
    case SDL_BUTTON_RIGHT:
        virtualKey = VK_RBUTTON;
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        break;
    case SDL_BUTTON_MIDDLE:
        virtualKey = VK_MBUTTON;
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        break;
    default:
        return;
    }
    SetKeyDown(virtualKey, down);
    if (window) {
        SetPointer(window, event.x, event.y);
        Post(window, message, ButtonFlags(), PackPoint(event.x, event.y));
    }
}

void TranslateKey(const SDL_KeyboardEvent& event, bool down) {
    const int virtualKey = VirtualKeyOf(event.keysym.scancode);
    if (virtualKey == 0) {
        return;
    }
    SetKeyDown(virtualKey, down);
    CNativeWindow* window = FindRecord(event.windowID);
    if (!window) {
        return;
    }
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    const uint32_t message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    const intptr_t flags = (event.repeat ? (1 << 30) : 0) | (down ? 0 : (3 << 30)) | 1;
    Post(window, message, static_cast<uintptr_t>(virtualKey), flags);
}

void Translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_MOUSEMOTION:
        if (CNativeWindow* window = FindRecord(event.motion.windowID)) {
            SetPointer(window, event.motion.x, event.motion.y);
            Post(window, WM_MOUSEMOVE, ButtonFlags(), PackPoint(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        TranslateButton(event.button, true);
        break;
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button, false);
        break;
    case SDL_MOUSEWHEEL:
        if (CNativeWindow* window = FindRecord(event.wheel.windowID)) {
            int y = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                y = -y;
            }
            const auto delta = static_cast<uint16_t>(static_cast<int16_t>(y * WHEEL_DELTA));
            int x = 0, top = 0;
            GetCursorPos(&x, &top);
            Post(window, WM_MOUSEWHEEL, (static_cast<uintptr_t>(delta) << 16) | ButtonFlags(),
                 PackPoint(x, top));
        }
        break;
    case SDL_KEYDOWN:
        TranslateKey(event.key, true);
        break;
    case SDL_KEYUP:
        TranslateKey(event.key, false);
        break;
    default:
        break;
    }
}

// A signal that asks the program to end closes this thread's desktop windows as the system's request, without
// a question. It waits for a window to close when there is none yet.
void DeliverCloseSignal() {
    const uint32_t self = System::GetCurrentThreadId();
    std::vector<CNativeWindow*> own;
    for (CNativeWindow* window : Registry::DesktopWindows()) {
        if (window->m_OwnerThread == self) {
            own.push_back(window);
        }
    }
    if (own.empty() || !System::TakeCloseSignal()) {
        return;
    }
    for (CNativeWindow* window : own) {
        Post(window, WM_CLOSE, CLOSE_SYSTEM_REQUEST, 0);
    }
}

// What decides which display the video system opens.
std::string DisplaySettings() {
    std::string settings;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        settings += value ? value : "";
        settings += '\n';
    }
    return settings;
}

// Drivers whose windows have a surface of their own in memory.
bool HasWindowSurfaces() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) {
        return false;
    }
    for (const char* name : {"x11", "dummy", "offscreen"}) {
        if (SDL_strcmp(driver, name) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

CNativeWindow* FindRecord(uint32_t desktopWindowId) {
    SDL_Window* sdl = SDL_GetWindowFromID(desktopWindowId);
    if (!sdl) {
        return nullptr;
    }
    return Registry::Find(static_cast<CNativeWindow*>(SDL_GetWindowData(sdl, kRecordKey)));
}

void ApplyVideoHints() {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Only drivers that show windows to someone; SDL_VIDEODRIVER in the environment still picks any other.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,KMSDRM");
    // A window surface of the driver's own, not a texture of a hidden GL renderer: no GL to load.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The program draws the composition itself, whole: without the extended events a composition over 31
    // bytes would arrive cut.
#if SDL_VERSION_ATLEAST(2, 0, 22)
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
#endif
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "0");
}

bool EnsureVideo() {
    std::lock_guard<std::mutex> hold(g_VideoLock);
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        return true;
    }
    // A display that refused every try is not tried again until the settings that name it change.
    const std::string settings = DisplaySettings();
    if (g_RefusedDisplay && *g_RefusedDisplay == settings) {
        return false;
    }
    ApplyVideoHints();
    // Only a named display server is worth waiting for.
    const bool named = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    for (size_t attempt = 0;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            g_RefusedDisplay.reset();
            return true;
        }
        if (!named || attempt == std::size(kRetryPauses)) {
            break;
        }
        SDL_Delay(kRetryPauses[attempt]);
    }
    g_RefusedDisplay = settings;
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "No display can be opened (DISPLAY \"%s\"): %s\n", display ? display : "",
                 SDL_GetError());
    return false;
}

bool IsDesktopThread() {
    return g_DesktopThread.load() == System::GetCurrentThreadId();
}

bool Open(CNativeWindow& window) {
    if (!EnsureVideo()) {
        return false;
    }
    const std::string title = Text::ShiftJisToUtf8(window.m_Title);
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (!(window.m_Style & WS_CAPTION)) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    // Frames are drawn in memory and only copied out, which the window's own surface does at once. A GL
    // renderer would instead make SDL replace the window with one of its own kind, and a close sent to the
    // first one in between was lost; drivers without such a surface get a GL window from the start.
    const bool ownSurface = HasWindowSurfaces();
    if (!ownSurface) {
        flags |= SDL_WINDOW_OPENGL;
    }
    window.m_Desktop = SDL_CreateWindow(title.c_str(), window.m_X, window.m_Y, std::max(window.m_Width, 1),
                                        std::max(window.m_Height, 1), flags);
    if (!window.m_Desktop) {
        std::fprintf(stderr, "The desktop refused a window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowData(window.m_Desktop, kRecordKey, &window);
    WatchKeptFrames();
    window.m_Renderer = SDL_CreateRenderer(window.m_Desktop, -1, ownSurface ? SDL_RENDERER_SOFTWARE : 0);
    window.m_SurfaceFrames = window.m_Renderer != nullptr && ownSurface;
    if (!window.m_Renderer) {
        window.m_Renderer = SDL_CreateRenderer(window.m_Desktop, -1, ownSurface ? 0 : SDL_RENDERER_SOFTWARE);
    }
    g_DesktopThread.store(System::GetCurrentThreadId());
    return true;
}

void Close(CNativeWindow& window) {
    ReleaseKeptFrame(window);
    if (window.m_Frame) {
        SDL_DestroyTexture(window.m_Frame);
        window.m_Frame = nullptr;
    }
    if (window.m_Renderer) {
        SDL_DestroyRenderer(window.m_Renderer);
        window.m_Renderer = nullptr;
    }
    if (window.m_Desktop) {
        SDL_DestroyWindow(window.m_Desktop);
        window.m_Desktop = nullptr;
    }
}

void ApplyGeometry(CNativeWindow& window) {
    if (!window.m_Desktop || window.m_FullScreen) {
        return;
    }
    // Only a change is sent: each waits on the display server, and a size set again still makes SDL build the
    // window's surface anew.
    const int width = std::max(window.m_Width, 1);
    const int height = std::max(window.m_Height, 1);
    int shownWidth = 0, shownHeight = 0, shownX = 0, shownY = 0;
    SDL_GetWindowSize(window.m_Desktop, &shownWidth, &shownHeight);
    if (shownWidth != width || shownHeight != height) {
        ReleaseKeptFrame(window);
        SDL_SetWindowSize(window.m_Desktop, width, height);
    }
    SDL_GetWindowPosition(window.m_Desktop, &shownX, &shownY);
    if (shownX != window.m_X || shownY != window.m_Y) {
        SDL_SetWindowPosition(window.m_Desktop, window.m_X, window.m_Y);
    }
}

void ApplyVisibility(CNativeWindow& window, int command) {
    if (!window.m_Desktop) {
        return;
    }
    switch (command) {
    case SW_HIDE:
        SDL_HideWindow(window.m_Desktop);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        SDL_MinimizeWindow(window.m_Desktop);
        break;
    case SW_SHOWMAXIMIZED:
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOW:
    default:
        SDL_ShowWindow(window.m_Desktop);
        SDL_RestoreWindow(window.m_Desktop);
        break;
    }
}

void ApplyTitle(CNativeWindow& window) {
    if (window.m_Desktop) {
        SDL_SetWindowTitle(window.m_Desktop, Text::ShiftJisToUtf8(window.m_Title).c_str());
    }
}

void Raise(CNativeWindow& window) {
    if (window.m_Desktop) {
        SDL_RaiseWindow(window.m_Desktop);
    }
}

bool SetFullScreen(CNativeWindow& window, bool on) {
    if (!window.m_Desktop) {
        window.m_FullScreen = on;
        return true;
    }
    ReleaseKeptFrame(window);
    if (SDL_SetWindowFullscreen(window.m_Desktop, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    window.m_FullScreen = on;
    if (window.m_Renderer) {
        // The picture keeps the window's own size and is scaled to the desktop.
        SDL_RenderSetLogicalSize(window.m_Renderer, on ? window.m_Width : 0, on ? window.m_Height : 0);
    }
    if (!on) {
        ApplyGeometry(window);
    }
    return true;
}

void PumpEvents() {
    if (!IsDesktopThread() || !SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    DeliverCloseSignal();
    Pump::IPumpHook* hook = GetPumpHook();
    if (hook) {
        hook->OnPumpBegin();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (hook) {
            hook->OnEvent(event);
        }
        Translate(event);
#if SDL_VERSION_ATLEAST(2, 0, 22)
        if (event.type == SDL_TEXTEDITING_EXT) {
            SDL_free(event.editExt.text);
        }
#endif
    }
    if (hook) {
        hook->OnPumpEnd();
    }
}

} // namespace Platform::Window::Desktop
