// Input contexts over SDL's text input, which the desktop has once for the whole program.
#include "platform/ime/InputContext.h"

#include "platform/ime/ContextState.h"
#include "platform/window/Constants.h"
#include "platform/window/PumpHook.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Platform::Ime {
namespace Detail {
namespace {

std::map<Window::WindowHandle, ContextState> g_States;
uint32_t g_NextTag = 0;
// A reset asked for on another thread waits for the desktop thread's next pump.
bool g_ResetPending = false;

bool WantsTextInput() {
    return std::any_of(g_States.begin(), g_States.end(),
                       [](const auto& entry) { return !entry.second.taken && entry.second.open; });
}

} // namespace

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

ContextState& StateOf(Window::WindowHandle window) {
    ContextState& state = g_States[window];
    // SDL starts with text input on; the first context of the program turns it off.
    if (InstallPumpHook()) {
        ApplyTextInput();
    }
    return state;
}

ContextState* FindState(Window::WindowHandle window) {
    const auto found = g_States.find(window);
    return found == g_States.end() ? nullptr : &found->second;
}

void Forget(Window::WindowHandle window) {
    g_States.erase(window);
}

void PostWithAnswer(Window::WindowHandle window, ContextState& state, uint32_t message, uintptr_t wparam,
                    intptr_t lparam, Answer answer) {
    if (++g_NextTag == 0) {
        ++g_NextTag;
    }
    if (Window::Pump::PostTagged(window, message, wparam, lparam, g_NextTag)) {
        state.posted.emplace_back(g_NextTag, std::move(answer));
    }
}

void DropComposition(Window::WindowHandle window, ContextState& state) {
    state.current = {};
    if (state.composing) {
        state.composing = false;
        PostWithAnswer(window, state, Window::WM_IME_ENDCOMPOSITION, 0, 0, {});
    }
    g_ResetPending = true;
    ApplyTextInput();
}

void ApplyTextInput() {
    if (!Window::Pump::IsDesktopThread() || !SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    const bool on = WantsTextInput();
    if (g_ResetPending) {
        g_ResetPending = false;
        SDL_ClearComposition();
        // Only the Windows driver clears a composition; elsewhere stopping text input resets the input
        // method.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (SDL_IsTextInputActive() && (!driver || std::strcmp(driver, "windows") != 0)) {
            SDL_StopTextInput();
        }
    }
    if (on && !SDL_IsTextInputActive()) {
        SDL_StartTextInput();
    } else if (!on && SDL_IsTextInputActive()) {
        SDL_StopTextInput();
    }
}

} // namespace Detail

namespace {

using Detail::ContextState;

// The window of a context the program got from this layer; null for anything else.
Window::WindowHandle WindowOf(InputContext context) {
    auto* window = static_cast<Window::WindowHandle>(context);
    return context && Window::IsWindow(window) ? window : nullptr;
}

} // namespace

InputContext AssociateContext(Window::WindowHandle window, InputContext context) {
    std::lock_guard<std::mutex> hold(Detail::Lock());
    ContextState& state = Detail::StateOf(window);
    // A window's own context is the window itself, so every window has a distinct one.
    InputContext previous = state.taken ? nullptr : static_cast<InputContext>(window);
    if (context) {
        state.taken = false;
        Detail::ApplyTextInput();
    } else if (!state.taken) {
        state.taken = true;
        Detail::DropComposition(window, state);
    }
    return previous;
}

InputContext GetContext(Window::WindowHandle window) {
    if (!Window::IsWindow(window)) {
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(Detail::Lock());
    return Detail::StateOf(window).taken ? nullptr : static_cast<InputContext>(window);
}

bool ReleaseContext(Window::WindowHandle window, InputContext context) {
    return Window::IsWindow(window) && context != nullptr;
}

bool GetOpenStatus(InputContext context) {
    Window::WindowHandle window = WindowOf(context);
    std::lock_guard<std::mutex> hold(Detail::Lock());
    const ContextState* state = window ? Detail::FindState(window) : nullptr;
    return state && state->open;
}

bool SetOpenStatus(InputContext context, bool open) {
    Window::WindowHandle window = WindowOf(context);
    if (!window) {
        return false;
    }
    std::lock_guard<std::mutex> hold(Detail::Lock());
    ContextState& state = Detail::StateOf(window);
    const bool wasOpen = std::exchange(state.open, open);
    if (wasOpen && !open) {
        Detail::DropComposition(window, state);
    } else {
        Detail::ApplyTextInput();
    }
    return true;
}

bool NotifyIME(InputContext context, uint32_t action, uint32_t index, uint32_t) {
    Window::WindowHandle window = WindowOf(context);
    if (!window || action != Window::NI_COMPOSITIONSTR || index != Window::CPS_CANCEL) {
        return false;
    }
    std::lock_guard<std::mutex> hold(Detail::Lock());
    Detail::DropComposition(window, Detail::StateOf(window));
    return true;
}

bool SetCompositionWindow(InputContext context, const CompositionForm& form) {
    Window::WindowHandle window = WindowOf(context);
    if (!window) {
        return false;
    }
    std::lock_guard<std::mutex> hold(Detail::Lock());
    Detail::StateOf(window).form = form;
    return true;
}

bool GetCompositionWindow(InputContext context, CompositionForm* form) {
    Window::WindowHandle window = WindowOf(context);
    if (!window || !form) {
        return false;
    }
    std::lock_guard<std::mutex> hold(Detail::Lock());
    *form = Detail::StateOf(window).form;
    return true;
}

long GetCompositionString(InputContext context, uint32_t kind, void* buffer, uint32_t length) {
    Window::WindowHandle window = WindowOf(context);
    if (!window) {
        return Window::IMM_ERROR_GENERAL;
    }
    std::lock_guard<std::mutex> hold(Detail::Lock());
    const Detail::Answer& answer = Detail::StateOf(window).current;
    const std::string* text = nullptr;
    switch (kind) {
    case Window::GCS_CURSORPOS:
        return answer.cursor;
    case Window::GCS_COMPSTR:
        text = &answer.composition;
        break;
    case Window::GCS_RESULTSTR:
        text = &answer.result;
        break;
    default:
        return Window::IMM_ERROR_GENERAL;
    }
    if (!buffer || length == 0) {
        return static_cast<long>(text->size());
    }
    const size_t copied = std::min<size_t>(length, text->size());
    std::memcpy(buffer, text->data(), copied);
    return static_cast<long>(copied);
}

bool IsTextInputOn(Window::WindowHandle window) {
    std::lock_guard<std::mutex> hold(Detail::Lock());
    const ContextState* state = Detail::FindState(window);
    return state && !state->taken && state->open;
}

bool SetCompositionStrings(InputContext context, const std::string& composition, long cursor,
                           const std::string& result) {
    Window::WindowHandle window = WindowOf(context);
    if (!window) {
        return false;
    }
    std::lock_guard<std::mutex> hold(Detail::Lock());
    Detail::StateOf(window).current = {composition, cursor, result};
    return true;
}

} // namespace Platform::Ime
