// A desktop window under SDL's dummy driver, the text events an input method would send it, and the
// composition messages they become, each with the strings it is answered with while it is handled.
#pragma once

#include "platform/ime/InputContext.h"
#include "platform/window/PumpHook.h"
#include "platform/window/WindowSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Platform::Ime {

struct Seen {
    uint32_t message = 0;
    intptr_t lparam = 0;
    std::string composition;
    // The answer for GCS_CURSORPOS, in bytes of the composition string. It is negative when the
    // window has no context, which the two strings cannot show, since Read turns errors into empty
    // text.
    long cursor = 0;
    std::string result;

    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Seen.
// The stream goes back to decimal before the cursor is written.
inline void PrintTo(const Seen& seen, std::ostream* out) {
    *out << std::hex << seen.message << " " << seen.lparam << " \"" << seen.composition << "\" " << std::dec
         << seen.cursor << " \"" << seen.result << "\"";
}

class ImeTest : public ::testing::Test {
protected:
    static intptr_t Procedure(Window::WindowHandle window, uint32_t message, uintptr_t wparam,
                              intptr_t lparam) {
        return Window::DefWindowProc(window, message, wparam, lparam);
    }

    void SetUp() override {
        ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
        // The result is ignored because SetUp runs again for each test in the process, when the
        // class may already be registered.
        Window::RegisterWindowClass("CorvelImeTest", &Procedure);
        Window::CreateParams params;
        params.className = "CorvelImeTest";
        params.width = 64;
        params.height = 32;
        m_Window = Window::CreateWindow(params);
        ASSERT_NE(m_Window, nullptr);
        // The pushed events carry this id to reach the window, so a zero would make every later
        // expectation meaningless.
        ASSERT_NE(Window::Pump::GetDesktopWindowId(m_Window), 0u);
        // Empties the queue of what creating the window left there, so a test's first Pump returns
        // its own messages.
        Pump();
    }
    void TearDown() override {
        // A test may have destroyed the window already; the Pump after it keeps leftover messages
        // from the next test.
        Window::DestroyWindow(m_Window);
        Pump();
    }

    InputContext Context() { return GetContext(m_Window); }
    void Open() { ASSERT_TRUE(SetOpenStatus(Context(), true)); }

    // Every message queued for the thread, each with what the context answers while it is handled.
    std::vector<Seen> Pump() {
        std::vector<Seen> seen;
        Window::Message message;
        // The strings are read before the next message is taken. Several events may be queued at
        // once, and each message is to be seen with its own answers, not with those of the last.
        while (Window::PeekMessage(&message)) {
            // The range check also lets WM_IME_ENDCOMPOSITION through, whose number lies between
            // the two named here.
            if (message.window != m_Window || message.message < Window::WM_IME_STARTCOMPOSITION ||
                message.message > Window::WM_IME_COMPOSITION) {
                continue;
            }
            Seen one{message.message, message.lparam, Read(Window::GCS_COMPSTR),
                     GetCompositionString(Context(), Window::GCS_CURSORPOS, nullptr, 0),
                     Read(Window::GCS_RESULTSTR)};
            seen.push_back(one);
        }
        return seen;
    }
    // Asks for the length first, then fetches exactly that many bytes. Zero and a negative error
    // both come back as empty text.
    std::string Read(uint32_t kind) {
        const long length = GetCompositionString(Context(), kind, nullptr, 0);
        if (length <= 0) {
            return {};
        }
        std::string text(static_cast<size_t>(length), '\0');
        EXPECT_EQ(GetCompositionString(Context(), kind, text.data(), static_cast<uint32_t>(length)), length);
        return text;
    }

    void PushEditing(const std::string& utf8, int cursor) {
        SDL_Event event{};
        event.edit.type = SDL_TEXTEDITING;
        event.edit.windowID = Window::Pump::GetDesktopWindowId(m_Window);
        // Strictly less leaves room for the terminator; a longer text would be cut by the copy
        // without notice.
        ASSERT_LT(utf8.size(), sizeof(event.edit.text));
        SDL_strlcpy(event.edit.text, utf8.c_str(), sizeof(event.edit.text));
        event.edit.start = cursor;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
#if SDL_VERSION_ATLEAST(2, 0, 22)
    // The window layer frees the text, as SDL asks.
    void PushEditingExt(const std::string& utf8, int cursor) {
        SDL_Event event{};
        event.editExt.type = SDL_TEXTEDITING_EXT;
        event.editExt.windowID = Window::Pump::GetDesktopWindowId(m_Window);
        // The event carries only a pointer, so the text is copied to SDL's heap to outlive the
        // caller's string until the event is handled.
        event.editExt.text = SDL_strdup(utf8.c_str());
        event.editExt.start = cursor;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
#endif
    void PushInput(const std::string& utf8) {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = Window::Pump::GetDesktopWindowId(m_Window);
        ASSERT_LT(utf8.size(), sizeof(event.text.text));
        SDL_strlcpy(event.text.text, utf8.c_str(), sizeof(event.text.text));
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    static Seen Start() {
        return {Window::WM_IME_STARTCOMPOSITION, 0, "", 0, ""};
    }
    // Both flags are expected in lparam, and the result string has to be empty while the
    // composition runs.
    static Seen Composition(const std::string& sjis, long cursor) {
        return {Window::WM_IME_COMPOSITION, Window::GCS_COMPSTR | Window::GCS_CURSORPOS, sjis, cursor, ""};
    }
    // The committed text arrives with the end message; a cancelled composition is End with an
    // empty string.
    static Seen End(const std::string& sjis) {
        return {Window::WM_IME_ENDCOMPOSITION, 0, "", 0, sjis};
    }

    Window::WindowHandle m_Window = nullptr;
};

} // namespace Platform::Ime
