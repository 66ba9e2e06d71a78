// The description of a window to create, with the defaults an application base starts from.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "platform/window/Constants.h"
#include "platform/window/WindowSystem.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::AppFrame {

// The window class part of the description.
struct WindowClassRecord {
    uint32_t style = 0;
    Platform::Window::MessageProc procedure = nullptr;
    std::string iconName; // empty: the system's application icon
    std::string menuName; // empty: no menu
    std::string className = "Application";
};

class CWindowInfo {
public:
    CWindowInfo() = default;
    virtual ~CWindowInfo() = default;

    // Everything empty and zero, as a window object holds it while no window exists.
    void Clear() { *this = CWindowInfo(Cleared{}); }

    WindowClassRecord m_Class;
    std::string m_Title = "Application";
    uint32_t m_Style = Platform::Window::WS_POPUP | Platform::Window::WS_VISIBLE |
                       Platform::Window::WS_CAPTION | Platform::Window::WS_SYSMENU |
                       Platform::Window::WS_MINIMIZEBOX;
    uint32_t m_ExStyle = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 1280;
    int32_t m_Height = 720;
    HWND m_Parent = nullptr;
    bool m_Centre = true;
    bool m_SizeIsClient = true;
    bool m_TakeFocus = false;
    int32_t m_ChildId = 0;

private:
    struct Cleared {};
    explicit CWindowInfo(Cleared)
        : m_Class{0, nullptr, {}, {}, {}}, m_Title(), m_Style(0), m_Width(0), m_Height(0), m_Centre(false),
          m_SizeIsClient(false) {}
};

} // namespace QuonGameSDK4th::Base::AppFrame
