// The desktop's text events as composition messages: compositions short and long, the cursor in Shift-JIS
// bytes, split and back-to-back commits, plain typing, the cancel, and nothing while the context is closed.
#include "tests/platform/ime/ImeFixture.h"

#include <gmock/gmock.h>

namespace Platform::Ime {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kKa = "\x82\xa9";   // か
const std::string kNa = "\x82\xc8";   // な
const std::string kA = "\x82\xa0";    // あ
const std::string kI = "\x82\xa2";    // い
const std::string kFire = "\x89\xce"; // 火

std::string Repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

TEST_F(ImeTest, ACompositionIsAnsweredMessageByMessageWithTheCursorInShiftJisBytes) {
    Open();
    PushEditing("か", 1);
    // An emoji has no code page 932 form: it becomes one '?' and still counts one character.
    PushEditing("かa😀な", 3);
    PushEditing("かa😀な", 9); // past the end: the whole string
    PushEditing("", 0);
    EXPECT_THAT(Pump(), ElementsAre(Start(), Composition(kKa, 2), Composition(kKa + "a?" + kNa, 4),
                                    Composition(kKa + "a?" + kNa, 6), End("")));
}

#if SDL_VERSION_ATLEAST(2, 0, 22)
TEST_F(ImeTest, ALongCompositionComesWholeThroughTheExtendedEvent) {
    Open();
    PushEditingExt(Repeat("あ", 20), 20);
    EXPECT_THAT(Pump(), ElementsAre(Start(), Composition(Repeat(kA, 20), 40)));
    PushInput("火");
    EXPECT_THAT(Pump(), ElementsAre(End(kFire))) << "the commit ends the running composition";
}
#endif

TEST_F(ImeTest, CommitsSplitBySdlAreJoinedAndBackToBackCommitsAreKeptApart) {
    Open();
    // Ten 3-byte characters fill 30 bytes; the next one would not have fitted, so the pieces are one commit.
    PushInput(Repeat("あ", 10));
    PushInput("いa");
    PushInput("b"); // "いa" had room for more: a commit of its own
    EXPECT_THAT(Pump(), ElementsAre(Start(), End(Repeat(kA, 10) + kI + "a"), Start(), End("b")));
}

TEST_F(ImeTest, PlainTypingCommitsEachKeyBetweenOtherEvents) {
    Open();
    PushInput("x");
    SDL_Event other{};
    other.type = SDL_USEREVENT;
    SDL_PushEvent(&other);
    PushInput("y");
    EXPECT_THAT(Pump(), ElementsAre(Start(), End("x"), Start(), End("y")));
}

TEST_F(ImeTest, CancelClosingAndTakingEndARunningCompositionEmpty) {
    Open();
    PushEditing("か", 1);
    EXPECT_THAT(Pump(), ElementsAre(Start(), Composition(kKa, 2)));
    EXPECT_TRUE(NotifyIME(Context(), Window::NI_COMPOSITIONSTR, Window::CPS_CANCEL, 0));
    EXPECT_THAT(Pump(), ElementsAre(End("")));
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the reset starts text input again";

    PushEditing("な", 1);
    Pump();
    EXPECT_TRUE(SetOpenStatus(Context(), false));
    EXPECT_THAT(Pump(), ElementsAre(End("")));

    Open();
    PushEditing("な", 1);
    Pump();
    InputContext own = AssociateContext(m_Window, nullptr);
    const std::vector<Seen> taken = Pump();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, Window::WM_IME_ENDCOMPOSITION);
    EXPECT_LT(taken[0].cursor, 0) << "a window without its context reads nothing";
    AssociateContext(m_Window, own);
    PushInput("z");
    EXPECT_THAT(Pump(), ElementsAre(Start(), End("z"))) << "the next commit starts anew";
}

TEST_F(ImeTest, TextForAClosedContextBecomesNoMessage) {
    PushEditing("か", 1);
    PushInput("x");
    EXPECT_THAT(Pump(), IsEmpty());
}

} // namespace
} // namespace Platform::Ime
