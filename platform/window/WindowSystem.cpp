// Windows and message queues.
#include "platform/window/WindowSystem.h"

#include "platform/system/ThreadInfo.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/Desktop.h"
#include "platform/window/Display.h"
#include "platform/window/NativeWindow.h"

#include <cstdio>

namespace Platform::Window {
namespace {

using System::GetCurrentThreadId;

// A title bar shows far less, and window systems refuse titles of some megabytes.
constexpr size_t kMaxTitleBytes = 255;

// The list box of the system classes: lines in memory, echoed to standard error while it is shown.
intptr_t ListBoxProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    std::shared_ptr<CNativeWindow> record = Registry::FindShared(window);
    if (!record) {
        return LB_ERR;
    }
    switch (message) {
    case LB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lparam);
        std::lock_guard<std::mutex> hold(record->m_LinesLock);
        record->m_Lines.emplace_back(text ? text : "");
        if (record->m_Visible) {
            std::fprintf(stderr, "%s\n", Text::ShiftJisToUtf8(record->m_Lines.back()).c_str());
        }
        return static_cast<intptr_t>(record->m_Lines.size()) - 1;
    }
    case LB_GETCOUNT: {
        std::lock_guard<std::mutex> hold(record->m_LinesLock);
        return static_cast<intptr_t>(record->m_Lines.size());
    }
    case LB_SETCURSEL: {
        std::lock_guard<std::mutex> hold(record->m_LinesLock);
        return wparam < record->m_Lines.size() ? static_cast<intptr_t>(wparam) : LB_ERR;
    }
    case LB_RESETCONTENT: {
        std::lock_guard<std::mutex> hold(record->m_LinesLock);
        record->m_Lines.clear();
        return 0;
    }
    default:
        return DefWindowProc(window, message, wparam, lparam);
    }
}

intptr_t PlainSystemProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return DefWindowProc(window, message, wparam, lparam);
}

void Activate(CNativeWindow* window) {
    if (!window->m_Desktop || Registry::GetActive() == window) {
        return;
    }
    if (WindowHandle previous = Registry::GetActive()) {
        PostMessage(previous, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    Registry::SetActive(window);
    PostMessage(window, WM_ACTIVATE, WA_ACTIVE, 0);
}

} // namespace

bool IsSystemWindowClass(const std::string& className) {
    static const char* const kSystemClasses[] = {"BUTTON",    "COMBOBOX",  "EDIT",  "LISTBOX",
                                                 "MDICLIENT", "SCROLLBAR", "STATIC"};
    for (const char* name : kSystemClasses) {
        if (className == name) {
            return true;
        }
    }
    return false;
}

bool RegisterWindowClass(const std::string& className, MessageProc procedure) {
    if (className.empty() || !procedure || IsSystemWindowClass(className)) {
        return false;
    }
    return Registry::AddClass(className, procedure);
}

bool IsWindowClassRegistered(const std::string& className) {
    return IsSystemWindowClass(className) || Registry::FindClass(className) != nullptr;
}

WindowHandle CreateWindow(const CreateParams& params) {
    auto record = std::make_shared<CNativeWindow>();
    if (params.className == "LISTBOX") {
        record->m_Procedure = &ListBoxProc;
    } else if (IsSystemWindowClass(params.className)) {
        record->m_Procedure = &PlainSystemProc;
    } else {
        record->m_Procedure = Registry::FindClass(params.className);
        if (!record->m_Procedure) {
            return nullptr;
        }
    }
    record->m_OwnerThread = GetCurrentThreadId();
    record->m_ClassName = params.className;
    record->m_Title = Text::CutToWholeCharacters(params.title, kMaxTitleBytes);
    record->m_Style = params.style & ~WS_VISIBLE;
    record->m_ExStyle = params.exStyle;
    record->m_X = params.x;
    record->m_Y = params.y;
    record->m_Width = params.width;
    record->m_Height = params.height;
    record->m_Parent = params.parent;
    const bool onDesktop = !IsSystemWindowClass(params.className) && !params.parent;
    if (onDesktop && !Desktop::Open(*record)) {
        return nullptr;
    }
    WindowHandle handle = record.get();
    Registry::Add(std::move(record));
    if (params.style & WS_VISIBLE) {
        ShowWindow(handle, SW_SHOW);
    }
    return handle;
}

bool DestroyWindow(WindowHandle window) {
    std::shared_ptr<CNativeWindow> record = Registry::FindShared(window);
    if (!record) {
        return false;
    }
    SendMessage(window, WM_DESTROY, 0, 0);
    if (Pump::IPumpHook* hook = Desktop::GetPumpHook()) {
        hook->OnDestroy(window);
    }
    Desktop::Close(*record);
    Registry::Remove(window);
    return true;
}

bool IsWindow(WindowHandle window) {
    return Registry::Find(window) != nullptr;
}

intptr_t SetWindowValue(WindowHandle window, int index, intptr_t value) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return 0;
    }
    intptr_t old = 0;
    switch (index) {
    case GWL_STYLE:
        old = record->m_Style;
        record->m_Style = static_cast<uint32_t>(value);
        break;
    case GWL_EXSTYLE:
        old = record->m_ExStyle;
        record->m_ExStyle = static_cast<uint32_t>(value);
        break;
    case GWL_USERDATA:
        old = record->m_UserData;
        record->m_UserData = value;
        break;
    default:
        break;
    }
    return old;
}

intptr_t GetWindowValue(WindowHandle window, int index) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return record->m_Style | (record->m_Visible ? WS_VISIBLE : 0);
    case GWL_EXSTYLE:
        return record->m_ExStyle;
    case GWL_USERDATA:
        return record->m_UserData;
    default:
        return 0;
    }
}

MessageProc SetWindowProcedure(WindowHandle window, MessageProc procedure) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return nullptr;
    }
    MessageProc previous = record->m_Procedure;
    record->m_Procedure = procedure;
    return previous;
}

bool ShowWindow(WindowHandle window, int command) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return false;
    }
    const bool wasVisible = record->m_Visible;
    record->m_Visible = command != SW_HIDE;
    record->m_Iconic = command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
    Desktop::ApplyVisibility(*record, command);
    if (command == SW_HIDE || record->m_Iconic) {
        if (Registry::GetActive() == window) {
            Registry::SetActive(nullptr);
            PostMessage(window, WM_ACTIVATE, WA_INACTIVE, 0);
        }
    } else if (command != SW_SHOWMINNOACTIVE) {
        Activate(record);
    }
    return wasVisible;
}

bool IsWindowVisible(WindowHandle window) {
    CNativeWindow* record = Registry::Find(window);
    return record && record->m_Visible;
}

bool SetWindowPos(WindowHandle window, ZOrder order, int x, int y, int width, int height, uint32_t flags) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return false;
    }
    if (!(flags & SWP_NOMOVE)) {
        record->m_X = x;
        record->m_Y = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        record->m_Width = width;
        record->m_Height = height;
    }
    Desktop::ApplyGeometry(*record);
    if (!(flags & SWP_NOZORDER) && order != ZOrder::Keep && order != ZOrder::NoTopMost) {
        Desktop::Raise(*record);
    }
    return true;
}

Rect GetWindowRect(WindowHandle window) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return {};
    }
    return {record->m_X, record->m_Y, record->m_X + record->m_Width, record->m_Y + record->m_Height};
}

bool SetWindowText(WindowHandle window, const std::string& title) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return false;
    }
    record->m_Title = Text::CutToWholeCharacters(title, kMaxTitleBytes);
    Desktop::ApplyTitle(*record);
    return true;
}

std::string GetWindowText(WindowHandle window) {
    CNativeWindow* record = Registry::Find(window);
    return record ? record->m_Title : std::string();
}

bool IsIconic(WindowHandle window) {
    CNativeWindow* record = Registry::Find(window);
    return record && record->m_Iconic;
}

WindowHandle GetActiveWindow() {
    return Registry::GetActive();
}

bool SetActiveWindow(WindowHandle window) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return false;
    }
    Activate(record);
    return true;
}

bool SetFocus(WindowHandle window) {
    return SetActiveWindow(window);
}

bool BringWindowToTop(WindowHandle window) {
    CNativeWindow* record = Registry::Find(window);
    if (!record) {
        return false;
    }
    Desktop::Raise(*record);
    return true;
}

Rect AdjustWindowRect(const Rect& client, uint32_t, bool, uint32_t) {
    return client;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return GetDisplay().GetDesktopMode().width;
    case SM_CYSCREEN:
        return GetDisplay().GetDesktopMode().height;
    default:
        return 0;
    }
}

bool PeekMessage(Message* out) {
    Desktop::PumpEvents();
    if (!Registry::Take(GetCurrentThreadId(), out)) {
        return false;
    }
    if (Pump::IPumpHook* hook = Desktop::GetPumpHook()) {
        hook->OnTake(*out);
    }
    return true;
}

intptr_t DispatchMessage(const Message& message) {
    if (!message.window) {
        return 0;
    }
    return SendMessage(message.window, message.message, message.wparam, message.lparam);
}

intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    std::shared_ptr<CNativeWindow> record = Registry::FindShared(window);
    if (!record || !record->m_Procedure) {
        return 0;
    }
    return record->m_Procedure(window, message, wparam, lparam);
}

bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    std::shared_ptr<CNativeWindow> record = Registry::FindShared(window);
    if (!record) {
        return false;
    }
    Registry::Post(record->m_OwnerThread, {window, message, wparam, lparam});
    return true;
}

void PostQuitMessage(int exitCode) {
    Registry::Post(GetCurrentThreadId(), {nullptr, WM_QUIT, static_cast<uintptr_t>(exitCode), 0});
}

intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SYSCOMMAND:
        switch (wparam & 0xFFF0) {
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        case SC_CLOSE:
            SendMessage(window, WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

intptr_t CallWindowProc(MessageProc procedure, WindowHandle window, uint32_t message, uintptr_t wparam,
                        intptr_t lparam) {
    return procedure ? procedure(window, message, wparam, lparam) : 0;
}

std::vector<std::string> GetListBoxLines(WindowHandle window) {
    std::shared_ptr<CNativeWindow> record = Registry::FindShared(window);
    if (!record) {
        return {};
    }
    std::lock_guard<std::mutex> hold(record->m_LinesLock);
    return record->m_Lines;
}

} // namespace Platform::Window
