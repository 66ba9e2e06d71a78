// A top-level window of an application base: creation, the message procedure with its hooks, appearance
// and the switch between windowed and full-screen display.
#pragma once

#include "engine/base/appframe/ChangeDisplay.h"
#include "engine/base/appframe/IME.h"
#include "engine/base/appframe/WinMsgHook.h"
#include "engine/base/appframe/WindowInfo.h"
#include "engine/base/thread/CriticalSection.h"

#include <memory>
#include <string>

namespace QuonGameSDK4th::Base::AppFrame {

class IWindow {
public:
    virtual bool Create(CWindowInfo& info) = 0;
    virtual void Destroy() = 0;
    virtual bool ShowAnimated(uint32_t milliseconds) = 0;
    virtual bool Show() = 0;
    virtual bool HideAnimated(uint32_t milliseconds) = 0;
    virtual bool Hide() = 0;
    virtual bool SetStyle(uint32_t style) = 0;
    virtual bool SetExStyle(uint32_t style) = 0;
    virtual bool SetPosition(int x, int y) = 0;
    virtual bool SetClientSize(int width, int height) = 0;
    virtual bool SetWindowSize(int width, int height) = 0;
    virtual bool SetTitle(const std::string& title) = 0;
    virtual std::string GetTitle() = 0;
    virtual void ApplyStyle() = 0;
    virtual void ApplyExStyle() = 0;
    virtual bool ApplyPosition() = 0;
    virtual void ApplyClientSize() = 0;
    virtual HWND GetHWnd() = 0;
    virtual void GetClientSize(int* width, int* height) = 0;
    virtual bool IsActive() = 0;
    virtual bool IsIconic() = 0;
    virtual bool HasMenu() = 0;
    virtual bool SetFocus() = 0;
    virtual CIME* GetIME() = 0;
    virtual void AddWinMsgHook(IWinMsgHook* hook) = 0;
    virtual void RemoveWinMsgHook(IWinMsgHook* hook) = 0;
    virtual LRESULT WndProc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) = 0;
    virtual bool SetFullScreen(int bits) = 0;
    virtual bool CanFullScreen(int bits) = 0;
    virtual void SetDisplayChanger(int type) = 0;
    virtual bool IsFullScreen() = 0;
    virtual int GetFullScreenBits() = 0;
    virtual ~IWindow() = default;
};

// The procedure of every engine window class: the window object stored with the window handles it.
LRESULT WindowProcedure(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

class CWindow : public IWindow {
public:
    CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;
    ~CWindow() override;

    // Destroys the window that exists first; false when the class cannot be registered or the window made.
    bool Create(CWindowInfo& info) override;
    void Destroy() override;
    bool ShowAnimated(uint32_t milliseconds) override;
    bool Show() override;
    bool HideAnimated(uint32_t milliseconds) override;
    bool Hide() override;
    bool SetStyle(uint32_t style) override;
    bool SetExStyle(uint32_t style) override;
    bool SetPosition(int x, int y) override;
    bool SetClientSize(int width, int height) override;
    bool SetWindowSize(int width, int height) override;
    bool SetTitle(const std::string& title) override;
    std::string GetTitle() override;
    void ApplyStyle() override;
    void ApplyExStyle() override;
    bool ApplyPosition() override;
    void ApplyClientSize() override;
    HWND GetHWnd() override { return m_HWnd; }
    void GetClientSize(int* width, int* height) override;
    bool IsActive() override;
    bool IsIconic() override;
    bool HasMenu() override { return !m_Info.m_Class.menuName.empty(); }
    bool SetFocus() override;
    CIME* GetIME() override { return m_IME.get(); }
    void AddWinMsgHook(IWinMsgHook* hook) override { m_Hooks.Add(hook); }
    void RemoveWinMsgHook(IWinMsgHook* hook) override { m_Hooks.Remove(hook); }
    // OnMessage first, then the hooks, then the default processing.
    LRESULT WndProc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;
    bool SetFullScreen(int bits) override;
    // True only when every window-type size is available at that depth.
    bool CanFullScreen(int bits) override;
    void SetDisplayChanger(int type) override { CreateDisplayChanger(type); }
    bool IsFullScreen() override { return m_Changer && m_Changer->IsChanged(); }
    int GetFullScreenBits() override { return m_FullScreenBits; }

    virtual LRESULT OnMessage(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
    // Type 1 would be the DirectDraw changer; every window uses the system's.
    virtual void CreateDisplayChanger(int type);
    virtual void DestroyDisplayChanger();

protected:
    // The outer rectangle of the stored client size, centred when the description says so.
    Platform::Window::Rect _OuterRect();
    // Full-screen style and placement, then the mode change; back to windowed when the change is refused.
    bool _EnterFullScreen(int bits, Platform::Window::ZOrder order);
    // The stored style and the outer rectangle of the stored client size.
    void _RestoreWindowedPlacement();
    void _CreateIME();

    HWND m_HWnd = nullptr;
    CWindowInfo m_Info;
    std::unique_ptr<CIME> m_IME;
    CWinMsgHookList m_Hooks;
    Platform::Window::MessageProc m_PreviousProc = nullptr;
    std::unique_ptr<IChangeDisplay> m_Changer;
    int32_t m_FullScreenBits = 0;
    Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::Base::AppFrame
