// Input contexts over SDL's text input, which the desktop has once for the whole program.
#include "platform/ime/InputContext.h"

#include <SDL.h>

#include <map>
#include <mutex>

namespace Platform::Ime {
namespace {

std::mutex g_Lock;
// Windows whose context was taken away, with the context they had.
std::map<Window::WindowHandle, InputContext> g_Taken;

} // namespace

InputContext AssociateContext(Window::WindowHandle window, InputContext context) {
    std::lock_guard<std::mutex> hold(g_Lock);
    const auto taken = g_Taken.find(window);
    // A window's own context is the window itself, so every window has a distinct one.
    InputContext previous = taken == g_Taken.end() ? static_cast<InputContext>(window) : nullptr;
    if (context) {
        g_Taken.erase(window);
    } else if (taken == g_Taken.end()) {
        g_Taken.emplace(window, previous);
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (g_Taken.empty()) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    return previous;
}

bool IsTextInputOn(Window::WindowHandle window) {
    std::lock_guard<std::mutex> hold(g_Lock);
    return g_Taken.find(window) == g_Taken.end();
}

} // namespace Platform::Ime
