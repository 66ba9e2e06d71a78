// Keyboard state and pointer position, fed by the desktop's events.
#include "platform/window/Input.h"

#include "platform/window/NativeWindow.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

namespace Platform::Window {
namespace {

struct State {
    std::mutex lock;
    uint8_t keys[256] = {};
    WindowHandle pointerWindow = nullptr;
    int pointerX = 0;
    int pointerY = 0;
    int cursorCount = 0;
};

State& Get() {
    static State* state = new State;
    return *state;
}

void SetGeneric(State& state, int generic, int left, int right) {
    const bool down = (state.keys[left] & 0x80) || (state.keys[right] & 0x80);
    state.keys[generic] = static_cast<uint8_t>((state.keys[generic] & 0x01) | (down ? 0x80 : 0));
}

} // namespace

void SetKeyDown(int virtualKey, bool down) {
    if (virtualKey <= 0 || virtualKey > 255) {
        return;
    }
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    uint8_t& key = state.keys[virtualKey];
    if (down && !(key & 0x80)) {
        key ^= 0x01;
    }
    key = static_cast<uint8_t>((key & 0x01) | (down ? 0x80 : 0));
    SetGeneric(state, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    SetGeneric(state, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    SetGeneric(state, VK_MENU, VK_LMENU, VK_RMENU);
}

bool GetKeyboardState(uint8_t out[256]) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    std::memcpy(out, state.keys, sizeof(state.keys));
    return true;
}

int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return 0;
    }
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    return (state.keys[virtualKey] & 0x80) ? static_cast<int16_t>(0x8000) : 0;
}

void SetPointer(WindowHandle window, int x, int y) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    state.pointerWindow = window;
    state.pointerX = x;
    state.pointerY = y;
}

bool ScreenToClient(WindowHandle window, int* x, int* y) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return false;
    }
    if (!record->m_FullScreen) {
        *x -= record->m_X;
        *y -= record->m_Y;
    }
    return true;
}

bool ClientToScreen(WindowHandle window, int* x, int* y) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return false;
    }
    if (!record->m_FullScreen) {
        *x += record->m_X;
        *y += record->m_Y;
    }
    return true;
}

bool GetCursorPos(int* x, int* y) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    *x = state.pointerX;
    *y = state.pointerY;
    if (CNativeWindow* record = Registry::Find(state.pointerWindow); record && !record->m_FullScreen) {
        *x += record->m_X;
        *y += record->m_Y;
    }
    return true;
}

bool SetCursorPos(int x, int y) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    CNativeWindow* record = Registry::Find(state.pointerWindow);
    int clientX = x, clientY = y;
    if (record && !record->m_FullScreen) {
        clientX -= record->m_X;
        clientY -= record->m_Y;
    }
    state.pointerX = clientX;
    state.pointerY = clientY;
    if (record && record->m_Desktop) {
        SDL_WarpMouseInWindow(record->m_Desktop, clientX, clientY);
    }
    return true;
}

int ShowCursor(bool show) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    state.cursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(state.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return state.cursorCount;
}

} // namespace Platform::Window
