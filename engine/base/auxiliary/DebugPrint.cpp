// The diagnostic front ends.
#include "engine/base/auxiliary/DebugPrint.h"

#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/base/auxiliary/StringHelpers.h"

#include <atomic>
#include <cstdarg>
#include <mutex>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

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
    if (!CDebugWindow::IsAlive() || !CDebugWindow::GetInstance()->IsShown()) {
        return;
    }
    va_list args;
    va_start(args, format);
    const std::string text = FormatStringV(format, args);
    va_end(args);
    WriteLogLine(text);
}

void WriteLogLine(const std::string& text) {
    {
        ObserverSlot& slot = Observer();
        std::lock_guard<std::mutex> hold(slot.lock);
        if (slot.observer) {
            slot.observer(text, slot.context);
        }
    }
    // Lines of objects that go after the debug window at exit reach no writer.
    if (CDebugWindow::IsAlive()) {
        CDebugWindow::GetInstance()->WriteLogLine(text);
    }
}

void SetLogObserver(LogObserver observer, void* context) {
    ObserverSlot& slot = Observer();
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.observer = observer;
    slot.context = context;
}

} // namespace QuonGameSDK4th::Base::Auxiliary
