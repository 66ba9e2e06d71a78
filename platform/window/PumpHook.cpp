// The pump's hook slot and what the hook may ask of the window layer.
#include "platform/window/PumpHook.h"

#include "platform/window/Desktop.h"
#include "platform/window/NativeWindow.h"

#include <SDL.h>

#include <atomic>

namespace Platform::Window {
namespace {

std::atomic<Pump::IPumpHook*> g_Hook{nullptr};

} // namespace

namespace Pump {

void SetHook(IPumpHook* hook) {
    g_Hook.store(hook);
}

WindowHandle FindDesktopWindow(uint32_t desktopWindowId) {
    return Desktop::FindRecord(desktopWindowId);
}

uint32_t GetDesktopWindowId(WindowHandle window) {
    CNativeWindow* record = Registry::Find(window);
    return record && record->m_Desktop ? SDL_GetWindowID(record->m_Desktop) : 0;
}

bool PostTagged(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam, uint32_t tag) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return false;
    }
    Registry::Post(record->m_OwnerThread, {window, message, wparam, lparam, tag});
    return true;
}

bool IsDesktopThread() {
    return Desktop::IsDesktopThread();
}

} // namespace Pump

namespace Desktop {

Pump::IPumpHook* GetPumpHook() {
    return g_Hook.load();
}

} // namespace Desktop

} // namespace Platform::Window
