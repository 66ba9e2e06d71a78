// Contexts, their open status and form, the composition-string protocol, and the desktop's text input that
// follows them.
#include "tests/platform/ime/ImeFixture.h"

namespace Platform::Ime {
namespace {

TEST_F(ImeTest, TextInputRunsExactlyWhileTheWindowHasAnOpenContext) {
    InputContext own = Context();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(GetOpenStatus(own)) << "a context starts closed";
    EXPECT_FALSE(IsTextInputOn(m_Window));
    EXPECT_FALSE(SDL_IsTextInputActive());

    Open();
    EXPECT_TRUE(IsTextInputOn(m_Window));
    EXPECT_TRUE(SDL_IsTextInputActive());

    // Associating returns the context that was there before: first the window's own, then null,
    // and null again when the own one is put back.
    EXPECT_EQ(AssociateContext(m_Window, nullptr), own);
    EXPECT_EQ(GetContext(m_Window), nullptr);
    EXPECT_EQ(AssociateContext(m_Window, nullptr), nullptr) << "taking twice gives nothing back";
    EXPECT_FALSE(IsTextInputOn(m_Window));
    EXPECT_FALSE(SDL_IsTextInputActive());

    EXPECT_EQ(AssociateContext(m_Window, own), nullptr);
    EXPECT_TRUE(GetOpenStatus(own)) << "the context keeps its status while it is away";
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(ReleaseContext(m_Window, own));

    EXPECT_TRUE(SetOpenStatus(own, false));
    EXPECT_FALSE(SDL_IsTextInputActive());

    Open();
    // The own handle is kept past the window on purpose: opening it afterwards has to be refused,
    // and text input must not start again.
    Window::DestroyWindow(m_Window);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "a window that goes takes its context along";
    EXPECT_EQ(GetContext(m_Window), nullptr);
    EXPECT_FALSE(SetOpenStatus(own, true));
}

TEST_F(ImeTest, CompositionStringsFollowTheTwoCallProtocol) {
    InputContext context = Context();
    // Two Shift-JIS characters of two bytes each make the length 4, and the cursor at 2 stands
    // between them. The result string is set apart from the composition.
    ASSERT_TRUE(SetCompositionStrings(context, "\x82\xa9\x82\xc8", 2, "abc"));
    EXPECT_EQ(GetCompositionString(context, Window::GCS_COMPSTR, nullptr, 0), 4);
    EXPECT_EQ(GetCompositionString(context, Window::GCS_RESULTSTR, nullptr, 0), 3);
    // The cursor is the return value itself and needs no buffer, unlike the strings, whose return
    // value is a length in bytes.
    EXPECT_EQ(GetCompositionString(context, Window::GCS_CURSORPOS, nullptr, 0), 2);

    // The marks show which bytes a call has touched: after four bytes are copied the fifth must
    // still be a mark.
    char buffer[8] = "#######";
    EXPECT_EQ(GetCompositionString(context, Window::GCS_COMPSTR, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 5), "\x82\xa9\x82\xc8#") << "no terminator is written";
    // Only two of the three bytes fit the length given, and the return value counts those copied.
    // Bytes 2 and 3 still hold the second character from the call before.
    EXPECT_EQ(GetCompositionString(context, Window::GCS_RESULTSTR, buffer, 2), 2) << "never past the length";
    EXPECT_EQ(std::string(buffer, 5), "ab\x82\xc8#");

    EXPECT_LT(GetCompositionString(nullptr, Window::GCS_COMPSTR, nullptr, 0), 0);
    // A pointer that is not null but names no context has to be refused too, and the buffer must
    // stay as it was, as the last check shows.
    int notAWindow = 0;
    EXPECT_LT(GetCompositionString(&notAWindow, Window::GCS_COMPSTR, buffer, 8), 0);
    EXPECT_LT(GetCompositionString(context, 0x1234, buffer, 8), 0);
    EXPECT_EQ(std::string(buffer, 5), "ab\x82\xc8#");
}

TEST_F(ImeTest, TheCompositionFormIsKeptAndOnlyTheCancelIsNotified) {
    InputContext context = Context();
    // A position far off any screen has to come back unchanged, so neither call may clamp it.
    const CompositionForm offScreen{Window::CFS_FORCE_POSITION, -268435457, -268435457, 0, 0, 0, 0};
    EXPECT_TRUE(SetCompositionWindow(context, offScreen));
    CompositionForm read;
    EXPECT_TRUE(GetCompositionWindow(context, &read));
    EXPECT_EQ(read.style, Window::CFS_FORCE_POSITION);
    EXPECT_EQ(read.x, -268435457);
    EXPECT_EQ(read.y, -268435457);
    EXPECT_FALSE(SetCompositionWindow(nullptr, offScreen));

    EXPECT_TRUE(NotifyIME(context, Window::NI_COMPOSITIONSTR, Window::CPS_CANCEL, 0));
    EXPECT_FALSE(NotifyIME(context, Window::NI_COMPOSITIONSTR, 1, 0));
    EXPECT_FALSE(NotifyIME(nullptr, Window::NI_COMPOSITIONSTR, Window::CPS_CANCEL, 0));
}

} // namespace
} // namespace Platform::Ime
