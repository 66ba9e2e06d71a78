// A top-level window of an application base.
#include "engine/base/appframe/Window.h"

#include "platform/window/Display.h"

namespace QuonGameSDK4th::Base::AppFrame {

namespace Win = Platform::Window;

namespace {

// The sizes of the window types a full screen must offer.
constexpr int kFullScreenSizes[][2] = {{800, 600}, {1024, 768}, {1280, 960},
                                       {800, 450}, {1024, 576}, {1280, 720}};

} // namespace

LRESULT WindowProcedure(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
    auto* object = reinterpret_cast<IWindow*>(Win::GetWindowValue(window, Win::GWL_USERDATA));
    if (!object) {
        return Win::DefWindowProc(window, message, wparam, lparam);
    }
    return object->WndProc(window, message, wparam, lparam);
}

CWindow::CWindow() {
    m_Info.Clear();
    CreateDisplayChanger(0);
}

CWindow::~CWindow() {
    Destroy();
    DestroyDisplayChanger();
}

bool CWindow::Create(CWindowInfo& info) {
    Thread::CCriticalLock lock(&m_Section);
    Destroy();

    info.m_Class.procedure = &WindowProcedure;
    Win::Rect rect{0, 0, info.m_Width, info.m_Height};
    if (info.m_SizeIsClient) {
        rect = Win::AdjustWindowRect(rect, info.m_Style, !info.m_Class.menuName.empty(), info.m_ExStyle);
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (info.m_Centre) {
        info.m_X = (Win::GetSystemMetrics(Win::SM_CXSCREEN) - width) / 2;
        info.m_Y = (Win::GetSystemMetrics(Win::SM_CYSCREEN) - height) / 2;
    }

    const std::string& className = info.m_Class.className;
    const bool systemClass = Win::IsSystemWindowClass(className);
    if (!systemClass && !Win::IsWindowClassRegistered(className) &&
        !Win::RegisterWindowClass(className, info.m_Class.procedure)) {
        Destroy();
        return false;
    }

    Win::CreateParams params;
    params.className = className;
    params.title = info.m_Title;
    params.style = info.m_Style & ~Win::WS_VISIBLE;
    params.exStyle = info.m_ExStyle;
    params.x = info.m_X;
    params.y = info.m_Y;
    params.width = width;
    params.height = height;
    params.parent = info.m_Parent;
    m_HWnd = Win::CreateWindow(params);
    if (!m_HWnd) {
        Destroy();
        return false;
    }

    m_Info = info;
    // There are no menu resources: a named menu cannot be loaded, so the name is cleared.
    m_Info.m_Class.menuName.clear();
    Win::SetWindowValue(m_HWnd, Win::GWL_USERDATA, reinterpret_cast<intptr_t>(static_cast<IWindow*>(this)));
    if (info.m_TakeFocus) {
        Win::SetFocus(m_HWnd);
    }
    _CreateIME();
    if (systemClass) {
        m_PreviousProc = Win::SetWindowProcedure(m_HWnd, &WindowProcedure);
    }
    if (info.m_Style & Win::WS_VISIBLE) {
        Win::ShowWindow(m_HWnd, Win::SW_SHOW);
        Win::BringWindowToTop(m_HWnd);
    }
    return true;
}

void CWindow::_CreateIME() {
    m_IME = std::make_unique<CIME>(m_HWnd);
}

void CWindow::Destroy() {
    Thread::CCriticalLock lock(&m_Section);
    SetFullScreen(0);
    if (m_HWnd) {
        m_IME.reset();
        Win::DestroyWindow(m_HWnd);
    }
    m_HWnd = nullptr;
    m_PreviousProc = nullptr;
    m_Info.Clear();
}

bool CWindow::ShowAnimated(uint32_t) {
    // The desktop animates its own windows; the animation asked for here is the plain show.
    return Show();
}

bool CWindow::Show() {
    if (!m_HWnd) {
        return false;
    }
    Win::ShowWindow(m_HWnd, Win::SW_SHOW);
    return true;
}

bool CWindow::HideAnimated(uint32_t) {
    return Hide();
}

bool CWindow::Hide() {
    if (!m_HWnd) {
        return false;
    }
    Win::ShowWindow(m_HWnd, Win::SW_HIDE);
    return true;
}

bool CWindow::SetStyle(uint32_t style) {
    if (!m_HWnd) {
        return false;
    }
    Win::SetWindowValue(m_HWnd, Win::GWL_STYLE, style);
    return Win::SetWindowPos(m_HWnd, Win::ZOrder::Keep, 0, 0, 0, 0,
                             Win::SWP_FRAMECHANGED | Win::SWP_NOZORDER | Win::SWP_NOMOVE | Win::SWP_NOSIZE);
}

bool CWindow::SetExStyle(uint32_t style) {
    if (!m_HWnd) {
        return false;
    }
    Win::SetWindowValue(m_HWnd, Win::GWL_EXSTYLE, style);
    return Win::SetWindowPos(m_HWnd, Win::ZOrder::Keep, 0, 0, 0, 0,
                             Win::SWP_FRAMECHANGED | Win::SWP_NOZORDER | Win::SWP_NOMOVE | Win::SWP_NOSIZE);
}

bool CWindow::SetPosition(int x, int y) {
    return m_HWnd &&
           Win::SetWindowPos(m_HWnd, Win::ZOrder::Keep, x, y, 0, 0, Win::SWP_NOSIZE | Win::SWP_NOZORDER);
}

bool CWindow::SetWindowSize(int width, int height) {
    return m_HWnd && Win::SetWindowPos(m_HWnd, Win::ZOrder::Keep, 0, 0, width, height,
                                       Win::SWP_NOMOVE | Win::SWP_NOZORDER);
}

bool CWindow::SetClientSize(int width, int height) {
    if (!m_HWnd) {
        return false;
    }
    const auto style = static_cast<uint32_t>(Win::GetWindowValue(m_HWnd, Win::GWL_STYLE));
    const auto exStyle = static_cast<uint32_t>(Win::GetWindowValue(m_HWnd, Win::GWL_EXSTYLE));
    const bool menu = !m_Info.m_Parent && HasMenu();
    const Win::Rect rect = Win::AdjustWindowRect({0, 0, width, height}, style, menu, exStyle);
    const int outerWidth = rect.right - rect.left;
    const int outerHeight = rect.bottom - rect.top;
    if (m_Info.m_Centre) {
        m_Info.m_X = (Win::GetSystemMetrics(Win::SM_CXSCREEN) - outerWidth) / 2;
        m_Info.m_Y = (Win::GetSystemMetrics(Win::SM_CYSCREEN) - outerHeight) / 2;
    }
    if (!Win::SetWindowPos(m_HWnd, Win::ZOrder::Keep, m_Info.m_X, m_Info.m_Y, outerWidth, outerHeight,
                           Win::SWP_NOZORDER)) {
        return false;
    }
    m_Info.m_Width = width;
    m_Info.m_Height = height;
    return true;
}

bool CWindow::SetTitle(const std::string& title) {
    return m_HWnd && Win::SetWindowText(m_HWnd, title);
}

std::string CWindow::GetTitle() {
    return m_HWnd ? Win::GetWindowText(m_HWnd).substr(0, 259) : std::string();
}

void CWindow::ApplyStyle() {
    SetStyle(m_Info.m_Style);
}

void CWindow::ApplyExStyle() {
    SetExStyle(m_Info.m_ExStyle);
}

bool CWindow::ApplyPosition() {
    if (!m_HWnd) {
        return false;
    }
    if (m_Info.m_Centre) {
        const Win::Rect rect = Win::GetWindowRect(m_HWnd);
        const int x = (Win::GetSystemMetrics(Win::SM_CXSCREEN) - (rect.right - rect.left)) / 2;
        const int y = (Win::GetSystemMetrics(Win::SM_CYSCREEN) - (rect.bottom - rect.top)) / 2;
        return SetPosition(x, y);
    }
    return SetPosition(m_Info.m_X, m_Info.m_Y);
}

void CWindow::ApplyClientSize() {
    SetClientSize(m_Info.m_Width, m_Info.m_Height);
}

void CWindow::GetClientSize(int* width, int* height) {
    *width = m_Info.m_Width;
    *height = m_Info.m_Height;
}

bool CWindow::IsActive() {
    return m_HWnd && Win::GetActiveWindow() == m_HWnd && !Win::IsIconic(m_HWnd);
}

bool CWindow::IsIconic() {
    return m_HWnd && Win::IsIconic(m_HWnd);
}

bool CWindow::SetFocus() {
    return m_HWnd && Win::SetFocus(m_HWnd);
}

LRESULT CWindow::WndProc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
    if (const LRESULT result = OnMessage(window, message, wparam, lparam)) {
        return result;
    }
    return m_Hooks.Dispatch(window, message, wparam, lparam, m_PreviousProc, true);
}

LRESULT CWindow::OnMessage(HWND, uint32_t, WPARAM, LPARAM) {
    return 0;
}

Win::Rect CWindow::_OuterRect() {
    Win::Rect rect = Win::AdjustWindowRect({0, 0, m_Info.m_Width, m_Info.m_Height}, m_Info.m_Style, HasMenu(),
                                           m_Info.m_ExStyle);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int x = m_Info.m_X, y = m_Info.m_Y;
    if (m_Info.m_Centre) {
        x = (Win::GetSystemMetrics(Win::SM_CXSCREEN) - width) / 2;
        y = (Win::GetSystemMetrics(Win::SM_CYSCREEN) - height) / 2;
    }
    return {x, y, x + width, y + height};
}

bool CWindow::_EnterFullScreen(int bits, Win::ZOrder order) {
    Win::SetWindowValue(m_HWnd, Win::GWL_STYLE,
                        Win::WS_POPUP | Win::WS_VISIBLE | Win::WS_SYSMENU | Win::WS_MINIMIZEBOX);
    Win::SetWindowValue(m_HWnd, Win::GWL_EXSTYLE, 0);
    Win::SetWindowPos(m_HWnd, order, 0, 0, m_Info.m_Width, m_Info.m_Height, Win::SWP_FRAMECHANGED);
    if (!m_Changer->ChangeDisplay(m_Info.m_Width, m_Info.m_Height, bits)) {
        SetFullScreen(0);
        return false;
    }
    return true;
}

void CWindow::_RestoreWindowedPlacement() {
    const Win::Rect outer = _OuterRect();
    Win::SetWindowValue(m_HWnd, Win::GWL_STYLE, m_Info.m_Style);
    Win::SetWindowValue(m_HWnd, Win::GWL_EXSTYLE, m_Info.m_ExStyle);
    Win::SetWindowPos(m_HWnd, Win::ZOrder::NoTopMost, outer.left, outer.top, outer.right - outer.left,
                      outer.bottom - outer.top, Win::SWP_FRAMECHANGED);
}

bool CWindow::SetFullScreen(int bits) {
    if (!m_Changer) {
        return false;
    }
    if (bits != 0) {
        if (!_EnterFullScreen(bits, Win::ZOrder::TopMost)) {
            return false;
        }
    } else {
        if (!IsFullScreen()) {
            return true;
        }
        if (!m_Changer->Reset()) {
            return false;
        }
        _RestoreWindowedPlacement();
    }
    m_FullScreenBits = bits;
    return true;
}

bool CWindow::CanFullScreen(int bits) {
    if (!m_Changer) {
        return false;
    }
    for (const auto& size : kFullScreenSizes) {
        if (!m_Changer->IsModeAvailable(size[0], size[1], bits)) {
            return false;
        }
    }
    return true;
}

void CWindow::CreateDisplayChanger(int) {
    DestroyDisplayChanger();
    m_Changer = std::make_unique<CChangeDisplayWin32API>();
}

void CWindow::DestroyDisplayChanger() {
    m_Changer.reset();
}

} // namespace QuonGameSDK4th::Base::AppFrame
