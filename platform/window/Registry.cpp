// The registry of windows, classes and per-thread message queues.
#include "platform/window/NativeWindow.h"

#include <algorithm>
#include <deque>
#include <map>

namespace Platform::Window::Registry {
namespace {

struct State {
    std::mutex lock;
    std::map<CNativeWindow*, std::shared_ptr<CNativeWindow>> windows;
    std::map<std::string, MessageProc> classes;
    std::map<uint32_t, std::deque<Message>> queues;
    WindowHandle active = nullptr;
};

// Never destroyed: windows of threads that end late at exit may still look themselves up.
State& Get() {
    static State* state = new State;
    return *state;
}

} // namespace

CNativeWindow* Find(WindowHandle window) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.windows.count(window) ? window : nullptr;
}

std::shared_ptr<CNativeWindow> FindShared(WindowHandle window) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    const auto found = state.windows.find(window);
    return found == state.windows.end() ? nullptr : found->second;
}

void Add(std::shared_ptr<CNativeWindow> window) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    CNativeWindow* key = window.get();
    state.windows.emplace(key, std::move(window));
}

void Remove(CNativeWindow* window) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    state.windows.erase(window);
    if (state.active == window) {
        state.active = nullptr;
    }
    // Messages still queued for it would reach a freed record.
    for (auto& [thread, queue] : state.queues) {
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [window](const Message& message) { return message.window == window; }),
                    queue.end());
    }
}

std::vector<CNativeWindow*> DesktopWindows() {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    std::vector<CNativeWindow*> out;
    for (const auto& [key, window] : state.windows) {
        if (window->m_Desktop) {
            out.push_back(key);
        }
    }
    return out;
}

MessageProc FindClass(const std::string& className) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    const auto found = state.classes.find(className);
    return found == state.classes.end() ? nullptr : found->second;
}

bool AddClass(const std::string& className, MessageProc procedure) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.classes.emplace(className, procedure).second;
}

WindowHandle GetActive() {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.active;
}

void SetActive(WindowHandle window) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    state.active = window;
}

void Post(uint32_t thread, const Message& message) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    state.queues[thread].push_back(message);
}

bool Take(uint32_t thread, Message* out) {
    State& state = Get();
    std::lock_guard<std::mutex> hold(state.lock);
    const auto found = state.queues.find(thread);
    if (found == state.queues.end() || found->second.empty()) {
        return false;
    }
    *out = found->second.front();
    found->second.pop_front();
    return true;
}

} // namespace Platform::Window::Registry
