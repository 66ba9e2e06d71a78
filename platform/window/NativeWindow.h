// The window records behind the handles, and the registry that owns them. Internal to the window layer.
#pragma once

#include "platform/window/Present.h"
#include "platform/window/WindowSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::Window {

class CNativeWindow {
public:
    uint32_t m_OwnerThread = 0;
    std::string m_ClassName;
    std::string m_Title;
    uint32_t m_Style = 0;
    uint32_t m_ExStyle = 0;
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Height = 0;
    WindowHandle m_Parent = nullptr;
    MessageProc m_Procedure = nullptr;
    intptr_t m_UserData = 0;
    bool m_Visible = false;
    bool m_Iconic = false;
    bool m_FullScreen = false;

    // A window on the desktop; null for windows kept in memory only.
    SDL_Window* m_Desktop = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    // The renderer draws into the window's own surface, which then takes frames of its size directly.
    bool m_SurfaceFrames = false;
    SDL_Texture* m_Frame = nullptr;
    int m_FrameWidth = 0;
    int m_FrameHeight = 0;
    // Where the frame lent by LockFrame lies (with the locked texture's rows), and where the last one shown
    // went.
    enum class FrameHolder { None, Surface, Texture };
    FrameHolder m_Lent = FrameHolder::None;
    FrameRows m_LentRows;
    FrameHolder m_Shown = FrameHolder::None;
    // Called before the surface's rows, kept by KeepFrame, stop being the window's.
    std::function<void()> m_KeptFrameRelease;
    int m_KeptWidth = 0;
    int m_KeptHeight = 0;

    // The list-box kind keeps its lines.
    std::mutex m_LinesLock;
    std::vector<std::string> m_Lines;
};

// Ends the keeping of the window's surface rows (KeepFrame), telling the keeper; before anything that may
// replace or free the surface.
void ReleaseKeptFrame(CNativeWindow& window);
// Has a resize of a window release its kept rows before SDL, or its renderer, makes the surface anew; once,
// before the first renderer is made.
void WatchKeptFrames();

// Every registry function takes the registry's lock itself.
namespace Registry {

// The record of a live window, or null. A raw record stays valid until DestroyWindow on its own thread;
// other threads hold the shared form while they use it.
CNativeWindow* Find(WindowHandle window);
std::shared_ptr<CNativeWindow> FindShared(WindowHandle window);
void Add(std::shared_ptr<CNativeWindow> window);
void Remove(CNativeWindow* window);
std::vector<CNativeWindow*> DesktopWindows();

MessageProc FindClass(const std::string& className);
bool AddClass(const std::string& className, MessageProc procedure);

WindowHandle GetActive();
void SetActive(WindowHandle window);

void Post(uint32_t thread, const Message& message);
bool Take(uint32_t thread, Message* out);

} // namespace Registry

} // namespace Platform::Window
