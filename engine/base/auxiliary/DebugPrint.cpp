// The diagnostic front ends. Until the debug window and the log file take the lines, they go to stderr.
#include "engine/base/auxiliary/DebugPrint.h"

#include "engine/base/auxiliary/StringHelpers.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

std::atomic<bool> g_Shown{false};

struct ObserverSlot {
    std::mutex lock;
    LogObserver observer = nullptr;
    void* context = nullptr;
};

ObserverSlot& Observer() {
    static ObserverSlot slot;
    return slot;
}

} // namespace

void ErrorPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatStringV(format, args);
    va_end(args);
    WriteLogLine(text);
}

void DebugTrace(const char* format, ...) {
    if (!g_Shown.load()) {
        return;
    }
    va_list args;
    va_start(args, format);
    const std::string text = FormatStringV(format, args);
    va_end(args);
    WriteLogLine(text);
}

void WriteLogLine(const std::string& text) {
    ObserverSlot& slot = Observer();
    std::lock_guard<std::mutex> hold(slot.lock);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    if (slot.observer) {
        slot.observer(text, slot.context);
    }
}

bool IsDebugOutputShown() {
    return g_Shown.load();
}

void SetDebugOutputShown(bool shown) {
    g_Shown.store(shown);
}

void SetLogObserver(LogObserver observer, void* context) {
    ObserverSlot& slot = Observer();
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.observer = observer;
    slot.context = context;
}

} // namespace QuonGameSDK4th::Base::Auxiliary
