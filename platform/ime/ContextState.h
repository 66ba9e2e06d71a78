// What the input-method layer keeps per window context, shared by the context calls and the pump hook.
// Internal to the layer; every function here expects Lock() to be held.
#pragma once

#include "platform/ime/InputContext.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace Platform::Ime::Detail {

// The strings the context answers with.
struct Answer {
    std::string composition;
    long cursor = 0;
    std::string result;
};

struct ContextState {
    bool taken = false;
    bool open = false;
    CompositionForm form;
    Answer current;
    // The pump's side: a composition was started by a message and not yet ended.
    bool composing = false;
    // Messages posted and not yet taken, by tag, with the answers they carry.
    std::deque<std::pair<uint32_t, Answer>> posted;
};

std::mutex& Lock();
// Also makes sure the pump hook is installed.
ContextState& StateOf(Window::WindowHandle window);
ContextState* FindState(Window::WindowHandle window);
void Forget(Window::WindowHandle window);

// Queues a message that the context answers with answer while it is handled.
void PostWithAnswer(Window::WindowHandle window, ContextState& state, uint32_t message, uintptr_t wparam,
                    intptr_t lparam, Answer answer);
// Ends a composition that runs with an empty result and resets the desktop's input method.
void DropComposition(Window::WindowHandle window, ContextState& state);
// Starts or stops the desktop's text input to match the contexts, now on the desktop thread, else at the next
// pump there.
void ApplyTextInput();

// True on the call that installed it.
bool InstallPumpHook();

} // namespace Platform::Ime::Detail
