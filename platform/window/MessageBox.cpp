// Message boxes on SDL.
#include "platform/window/MessageBox.h"

#include "platform/text/ShiftJis.h"
#include "platform/window/BoxProcess.h"
#include "platform/window/Constants.h"
#include "platform/window/NativeWindow.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace Platform::Window {
namespace {

std::mutex g_HandlerLock;
MessageBoxHandler g_Handler;

std::vector<SDL_MessageBoxButtonData> ButtonsOf(uint32_t type) {
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, u8"キャンセル"}};
    case MB_YESNOCANCEL:
        return {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, u8"はい"},
                {0, IDNO, u8"いいえ"},
                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, u8"キャンセル"}};
    case MB_YESNO:
        return {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, u8"はい"},
                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, u8"いいえ"}};
    default:
        return {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
    }
}

uint32_t FlagsOf(uint32_t type) {
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

} // namespace

int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t type) {
    {
        std::lock_guard<std::mutex> hold(g_HandlerLock);
        if (g_Handler) {
            return g_Handler(text, caption, type);
        }
    }
    const std::string textUtf8 = Text::ShiftJisToUtf8(text);
    const std::string captionUtf8 = Text::ShiftJisToUtf8(caption);
    const std::vector<SDL_MessageBoxButtonData> buttons = ButtonsOf(type);
    CNativeWindow* record = Registry::Find(owner);
    SDL_MessageBoxData data{};
    data.flags = FlagsOf(type);
    data.window = record ? record->m_Desktop : nullptr;
    data.title = captionUtf8.c_str();
    data.message = textUtf8.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int answer = 0;
    const CBoxProcessScope boxProcess;
    const bool shown = !boxProcess.Ended() && SDL_ShowMessageBox(&data, &answer) == 0;
    if (boxProcess.Ended()) {
        return 0;
    }
    if (shown && answer > 0) {
        return answer;
    }
    std::fprintf(stderr, "[%s] %s\n", captionUtf8.c_str(), textUtf8.c_str());
    return buttons.front().buttonid;
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> hold(g_HandlerLock);
    g_Handler = std::move(handler);
}

} // namespace Platform::Window
