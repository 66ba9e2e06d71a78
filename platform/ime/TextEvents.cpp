// The pump hook that turns the desktop's text events into composition messages, each posted with the strings
// it is to be answered with.
#include "platform/ime/ContextState.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/Constants.h"
#include "platform/window/PumpHook.h"
#include "platform/window/WindowSystem.h"

#include <SDL.h>

#include <string_view>

namespace Platform::Ime::Detail {
namespace {

// SDL cuts a longer commit into text events of at most this many bytes, each ending on a whole character.
constexpr size_t kTextEventBytes = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;

size_t Utf8CharLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

// The byte offset of the Shift-JIS text at which SDL's cursor (in UTF-8 characters) stands; a character that
// code page 932 cannot hold still counts one.
long ShiftJisCursor(std::string_view utf8, int characters) {
    size_t end = 0;
    for (int i = 0; i < characters && end < utf8.size(); ++i) {
        end += Utf8CharLength(static_cast<unsigned char>(utf8[end]));
    }
    return static_cast<long>(Text::Utf8ToShiftJis(utf8.substr(0, std::min(end, utf8.size()))).size());
}

class CTextEventHook : public Window::Pump::IPumpHook {
public:
    void OnPumpBegin() override {
        std::lock_guard<std::mutex> hold(Lock());
        ApplyTextInput();
    }

    void OnEvent(const SDL_Event& event) override {
        std::lock_guard<std::mutex> hold(Lock());
        switch (event.type) {
        case SDL_TEXTEDITING:
            _Flush();
            _Editing(event.edit.windowID, event.edit.text, event.edit.start);
            break;
#if SDL_VERSION_ATLEAST(2, 0, 22)
        case SDL_TEXTEDITING_EXT:
            _Flush();
            _Editing(event.editExt.windowID, event.editExt.text ? event.editExt.text : "",
                     event.editExt.start);
            break;
#endif
        case SDL_TEXTINPUT:
            _Input(event.text.windowID, event.text.text);
            break;
        default:
            _Flush();
            break;
        }
    }

    void OnPumpEnd() override {
        std::lock_guard<std::mutex> hold(Lock());
        _Flush();
    }

    void OnTake(const Window::Message& message) override {
        if (message.tag == 0) {
            return;
        }
        std::lock_guard<std::mutex> hold(Lock());
        ContextState* state = FindState(message.window);
        if (!state) {
            return;
        }
        // Tags rise; older ones belong to messages that were never taken.
        while (!state->posted.empty() && state->posted.front().first != message.tag) {
            state->posted.pop_front();
        }
        if (!state->posted.empty()) {
            state->current = std::move(state->posted.front().second);
            state->posted.pop_front();
        }
    }

    void OnDestroy(Window::WindowHandle window) override {
        std::lock_guard<std::mutex> hold(Lock());
        Forget(window);
        ApplyTextInput();
    }

private:
    // The window the text is for, when its context takes text now.
    static Window::WindowHandle _Target(uint32_t desktopWindowId, ContextState** state) {
        Window::WindowHandle window = Window::Pump::FindDesktopWindow(desktopWindowId);
        if (!window) {
            window = Window::GetActiveWindow();
        }
        *state = window ? FindState(window) : nullptr;
        return *state && !(*state)->taken && (*state)->open ? window : nullptr;
    }

    void _Editing(uint32_t desktopWindowId, const char* text, int start) {
        ContextState* state = nullptr;
        Window::WindowHandle window = _Target(desktopWindowId, &state);
        if (!window) {
            return;
        }
        const std::string_view utf8(text);
        if (utf8.empty()) {
            if (state->composing) {
                state->composing = false;
                PostWithAnswer(window, *state, Window::WM_IME_ENDCOMPOSITION, 0, 0, {});
            }
            return;
        }
        if (!state->composing) {
            state->composing = true;
            PostWithAnswer(window, *state, Window::WM_IME_STARTCOMPOSITION, 0, 0, {});
        }
        Answer answer{Text::Utf8ToShiftJis(utf8), ShiftJisCursor(utf8, std::max(start, 0)), {}};
        PostWithAnswer(window, *state, Window::WM_IME_COMPOSITION, 0,
                       Window::GCS_COMPSTR | Window::GCS_CURSORPOS, std::move(answer));
    }

    void _Input(uint32_t desktopWindowId, const char* text) {
        const std::string_view chunk(text);
        Window::WindowHandle window = Window::Pump::FindDesktopWindow(desktopWindowId);
        // A full piece whose next character would not have fitted was cut from the same commit.
        const bool continues =
            m_Pending && window == m_PendingWindow && !chunk.empty() &&
            m_LastChunk + Utf8CharLength(static_cast<unsigned char>(chunk[0])) > kTextEventBytes;
        if (!continues) {
            _Flush();
            m_Pending = true;
            m_PendingWindow = window;
            m_PendingDesktopId = desktopWindowId;
        }
        m_Commit += chunk;
        m_LastChunk = chunk.size();
    }

    void _Flush() {
        if (!m_Pending) {
            return;
        }
        m_Pending = false;
        const std::string commit = std::move(m_Commit);
        m_Commit.clear();
        ContextState* state = nullptr;
        Window::WindowHandle window = _Target(m_PendingDesktopId, &state);
        if (!window || commit.empty()) {
            return;
        }
        if (!state->composing) {
            PostWithAnswer(window, *state, Window::WM_IME_STARTCOMPOSITION, 0, 0, {});
        }
        state->composing = false;
        PostWithAnswer(window, *state, Window::WM_IME_ENDCOMPOSITION, 0, 0,
                       {{}, 0, Text::Utf8ToShiftJis(commit)});
    }

    bool m_Pending = false;
    Window::WindowHandle m_PendingWindow = nullptr;
    uint32_t m_PendingDesktopId = 0;
    std::string m_Commit;
    size_t m_LastChunk = 0;
};

} // namespace

bool InstallPumpHook() {
    // Never destroyed: the window layer may pump until the very end of the program.
    static CTextEventHook* hook = nullptr;
    if (hook) {
        return false;
    }
    hook = new CTextEventHook;
    Window::Pump::SetHook(hook);
    return true;
}

} // namespace Platform::Ime::Detail
