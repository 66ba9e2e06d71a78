// The text entry box: its two string functions, the box driven by window messages through the window's hook
// list with the input method's strings set as an input method would, the blink, the input method switched by
// Enable and Disable, and the composition, box and caret drawn on the headless device.
#include "engine/gamebase/EditTextTexture.h"

#include "engine/base/appframe/Window.h"
#include "engine/base/graphics3d/TextureTextPool.h"
#include "platform/ime/InputContext.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/FakeAppBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameBase {
namespace {

namespace Win = Platform::Window;
namespace Ime = Platform::Ime;
namespace G3 = Base::Graphics::Graphics3D;
using Base::HWND;
using Base::LPARAM;
using Base::LRESULT;
using Base::WPARAM;
using Base::AppFrame::CWindow;
using Base::AppFrame::CWindowInfo;
using POINT = CStringTexture::POINT;
using SIZE = CStringTexture::SIZE;

// "aあbいc": one-byte, two-byte, one-byte, two-byte, one-byte characters.
const std::string kMixed = "aあbいc";

// Each row puts one number through both functions, first as a character index and then as a byte
// position. In "aあbいc" the characters start at bytes 0, 1, 3, 4 and 6 and the text ends at 7, so
// index 3 gives byte 4 while byte 3 gives index 2. A trail byte or a position out of range gives
// 0, which a caller cannot tell from the start of the text.
TEST(EditTextStrings, CharactersAndBytesMapAtEveryPosition) {
    // Holds only when the literal is compiled in a double-byte character set: 1 + 2 + 1 + 2 + 1 =
    // 7. In UTF-8 the kana take three bytes, the size is 9, and the byte positions in the table
    // below mean nothing.
    ASSERT_EQ(kMixed.size(), 7u);
    struct Case {
        std::string text;
        int position;
        int byteOfIndex;
        int indexOfByte;
    };
    const Case cases[] = {
        {kMixed, -1, 0, 0}, {kMixed, 0, 0, 0}, {kMixed, 1, 1, 1},
        {kMixed, 2, 3, 0},                                        // byte 2 is the trail byte of あ
        {kMixed, 3, 4, 2},  {kMixed, 4, 6, 3}, {kMixed, 5, 7, 0}, // byte 5 is a trail byte
        {kMixed, 6, 0, 4},  {kMixed, 7, 0, 5},                    // the byte length: the character count
        {kMixed, 8, 0, 0},  {"", 0, 0, 0},     {"", 1, 0, 0},
        {"a\x82", 2, 2, 2}, // a lead byte cut off at the end still counts one character
        {"あい", 1, 2, 0},  {"あい", 2, 4, 1}, {"あい", 4, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" at " << c.position);
        EXPECT_EQ(BytePosFromCharIndex(c.text, c.position), c.byteOfIndex);
        EXPECT_EQ(CharIndexFromBytePos(c.text, c.position), c.indexOfByte);
    }
}

// Key-downs that reach the hooks after the box.
class CKeyRecorder : public Base::AppFrame::IWinMsgHook {
public:
    // The 0 leaves the message unhandled, so recording a key does not change the answer that Send
    // gets back.
    LRESULT OnWinMsg(HWND, uint32_t message, WPARAM wparam, LPARAM) override {
        if (message == Win::WM_KEYDOWN) {
            keys.push_back(static_cast<int>(wparam));
        }
        return 0;
    }
    std::vector<int> keys;
};

// A real window of the test thread's application, with its Direct3D object and the box hooked on it.
class EditTextTextureTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 120;

    // The order matters. The video driver is chosen before the window is created, the application
    // and its thread are in place before the box is made, and the recorder is hooked after the box
    // so that it sees just what the box lets through.
    void SetUp() override {
        ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
        G3::D3DEnvironment::DataFolder();
        // Answers a message box with IDOK at once, so that none waits for a user. TearDown takes
        // the handler away again.
        Win::SetMessageBoxHandler([](const std::string&, const std::string&, uint32_t) { return Win::IDOK; });
        CWindowInfo info;
        info.m_Class.className = "CorvelEditTextTest";
        info.m_Width = kWidth;
        info.m_Height = kHeight;
        ASSERT_TRUE(m_Window.Create(info));
        m_App = std::make_unique<CorvelTest::CFakeAppBase>(m_Window.GetHWnd(), nullptr, &m_Window);
        m_Thread = std::make_unique<CorvelTest::AppThread>(m_App.get());
        ASSERT_TRUE(G3::CDirect3D8Manager::GetInstance()->Initialize(m_Window.GetHWnd()));
        m_Box = std::make_unique<CEditTextTexture>();
        Base::AppFrame::CAppManager::AddWinMsgHook(&m_After);
    }
    // Takes things down in the reverse of SetUp. The recorder leaves the hook list first, because
    // the list was given a plain pointer to a member of this fixture. The box and the pooled texts
    // go before the Direct3D object, and the window goes after it because Finalize still needs its
    // handle.
    void TearDown() override {
        Base::AppFrame::CAppManager::RemoveWinMsgHook(&m_After);
        m_Box.reset();
        G3::CTextureTextPool::GetInstance()->Clear();
        G3::CDirect3D8Manager::GetInstance()->Finalize(m_Window.GetHWnd());
        m_Thread.reset();
        m_Window.Destroy();
        Win::SetMessageBoxHandler(nullptr);
    }

    HWND Handle() { return m_Window.GetHWnd(); }
    CEditTextTexture& Box() { return *m_Box; }
    Ime::InputContext Context() { return Ime::GetContext(Handle()); }
    // Through the window's procedure and its hook list: the box's answer, or the default processing's.
    intptr_t Send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
        return Win::SendMessage(Handle(), message, wparam, lparam);
    }
    intptr_t Key(int virtualKey) { return Send(Win::WM_KEYDOWN, static_cast<uintptr_t>(virtualKey)); }
    // The strings go into the context before the message is sent, because the box reads them from
    // there while it handles the message. The cursor is a byte offset into the composition, not a
    // character column.
    void Compose(const std::string& composition, long cursor) {
        ASSERT_TRUE(Ime::SetCompositionStrings(Context(), composition, cursor, ""));
        EXPECT_EQ(Send(Win::WM_IME_COMPOSITION, 0, Win::GCS_COMPSTR | Win::GCS_CURSORPOS), 1);
    }
    // A whole composition committed at once, as plain typing does.
    void Commit(const std::string& result) {
        // The result has to be in the context before the end message, which is when the box
        // inserts it. The closing Update matters as well: until it runs the composition counts as
        // shown and the box passes key-downs on, so a following Type would not move the caret.
        ASSERT_TRUE(Ime::SetCompositionStrings(Context(), "", 0, result));
        EXPECT_EQ(Send(Win::WM_IME_STARTCOMPOSITION), 1);
        EXPECT_EQ(Send(Win::WM_IME_ENDCOMPOSITION), 1);
        Box().Update();
    }
    // Puts the caret at a known column through the keys alone. Forty steps left reach column 0
    // from anywhere, since the text holds at most 30 bytes and a left key at the start does
    // nothing. The box must be enabled with no composition shown, or the keys pass it by.
    void Type(const std::string& text, int caretColumn) {
        Box().SetText(text);
        for (int i = 0; i < 40; ++i) {
            Key(Win::VK_LEFT);
        }
        for (int i = 0; i < caretColumn; ++i) {
            Key(Win::VK_RIGHT);
        }
        ASSERT_EQ(Box().GetCaretColumn(), caretColumn);
    }

    // Where the caret stands in front of character column of the laid-out string, by its own queries.
    static POINT Expected(const CStringTexture& text, int column) {
        POINT point;
        // A column with a character takes that character's own position, and an empty line takes
        // the text's position. Behind the last character there is nothing to ask, so the place is
        // worked out from the character before: for "ab", column 2 is the position of b plus its
        // width and the character interval.
        if (column < text.GetCharCount(0)) {
            text.GetCharPos(0, column, &point);
        } else if (column == 0) {
            point = text.GetPos();
        } else {
            SIZE size;
            text.GetCharPos(0, column - 1, &point);
            text.GetCharSize(0, column - 1, &size);
            point.x += size.cx + text.GetCharInterval();
        }
        return point;
    }
    // Takes either of the box's two strings, the text or the composition, so a test also states
    // which of them the caret belongs to at that moment.
    void ExpectCaretAt(const CStringTexture& text, int column) {
        const POINT expected = Expected(text, column);
        EXPECT_EQ(Box().GetCaretPos().x, expected.x) << "column " << column;
        EXPECT_EQ(Box().GetCaretPos().y, expected.y) << "column " << column;
    }

    // The box drawn over a grey screen, read back as A8R8G8B8 row by row.
    void Frame() {
        G3::CD3DDevice* device = G3::CDirect3D8Manager::GetInstance()->GetDirect3D8(Handle())->GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(kGrey);
        Box().Draw();
        device->EndScene();
        G3::CD3DSurface target;
        target.Attach(device->GetRenderTargetSurface());
        // The target is copied, once the scene has ended, into a surface of the same format, and
        // the pixels are read from the copy.
        G3::CD3DSurface copy;
        ASSERT_TRUE(copy.Create(target.GetFormat(), kWidth, kHeight));
        ASSERT_TRUE(G3::CopySurfaceRect(&copy, &target, 0, 0, 0, 0, kWidth, kHeight));
        m_Target.clear();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The alpha is forced to FF so that tests can compare whole pixels with constants,
                // whatever alpha the drawing left in the target.
                m_Target.push_back(copy.GetPixel(x, y) | 0xFF000000u);
            }
        }
    }
    // Needs a Frame before it and coordinates inside the target, as nothing is checked here. Count
    // clips its rectangle first and may be given one that reaches outside.
    uint32_t At(int x, int y) const { return m_Target[static_cast<size_t>(y * kWidth + x)]; }
    // How many pixels of the rectangle satisfy the test.
    template <typename Test>
    int Count(int left, int top, int right, int bottom, Test test) const {
        int count = 0;
        // The right and bottom edges are exclusive, so neighbouring rectangles share no pixel and
        // an empty or inverted one counts 0.
        for (int y = std::max(top, 0); y < std::min(bottom, kHeight); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, kWidth); ++x) {
                count += test(At(x, y)) ? 1 : 0;
            }
        }
        return count;
    }

    // The background must pass neither colour test below: its channels are equal but at 0x40 lie
    // under the 0x80 that IsWhitish asks for, and they are far too dark for IsCyan.
    static constexpr uint32_t kGrey = 0xFF404040;
    std::vector<uint32_t> m_Target;
    CWindow m_Window;
    std::unique_ptr<CorvelTest::CFakeAppBase> m_App;
    std::unique_ptr<CorvelTest::AppThread> m_Thread;
    std::unique_ptr<CEditTextTexture> m_Box;
    CKeyRecorder m_After;
};

TEST_F(EditTextTextureTest, TheEditingKeysWorkAtTheEndsAndInTheMiddle) {
    Box().Enable();
    Box().SetText("aあb");
    struct Step {
        int key;
        intptr_t answer;
        std::string text;
        int column;
    };
    // The steps build on one another. Backspace at the start and Delete at the end change nothing
    // but are still answered with 1. Delete removes a and keeps column 0, while Backspace at
    // column 1 takes both bytes of あ and moves one column back. The letter key is answered with 0
    // and adds nothing, because characters arrive through the input method.
    const Step steps[] = {
        {Win::VK_BACK, 1, "aあb", 0},
        {Win::VK_LEFT, 1, "aあb", 0},
        {Win::VK_DELETE, 1, "あb", 0},
        {Win::VK_RIGHT, 1, "あb", 1},
        {Win::VK_RIGHT, 1, "あb", 2},
        {Win::VK_RIGHT, 1, "あb", 2},
        {Win::VK_DELETE, 1, "あb", 2},
        {Win::VK_LEFT, 1, "あb", 1},
        {Win::VK_BACK, 1, "b", 0},
        {Win::VK_RIGHT, 1, "b", 1},
        {'A', 0, "b", 1},
        {Win::VK_BACK, 1, "", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << " to \"" << step.text << "\"");
        EXPECT_EQ(Key(step.key), step.answer);
        EXPECT_EQ(Box().GetText(), step.text);
        EXPECT_EQ(Box().GetCaretColumn(), step.column);
        ExpectCaretAt(Box().m_Text, step.column);
    }
    EXPECT_EQ(m_After.keys, std::vector<int>{'A'}) << "only keys the box leaves go on";
}

TEST_F(EditTextTextureTest, AnEmptyLineHasItsCaretAtTheTextPositionTwoByTwentyFourPixels) {
    Box().SetPos(17, 9);
    Box().Enable();
    EXPECT_EQ(Box().GetCaretPos().x, 17);
    EXPECT_EQ(Box().GetCaretPos().y, 9);
    int width = 0, height = 0;
    // No Update or Draw has run yet, so Enable alone must have created the caret and placed it.
    Box().m_Caret.GetSize(&width, &height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 24);
    EXPECT_EQ(Box().GetBoxPos().x, 17);
    EXPECT_EQ(Box().GetBoxPos().y, 9);
}

TEST_F(EditTextTextureTest, AKeyDownOpensAClosedInputMethod) {
    Box().Enable();
    ASSERT_TRUE(Ime::SetOpenStatus(Context(), false));
    // An answer of 0 does not mean that the box did nothing: it passes the letter on, yet has
    // opened the input method by the time the message returns.
    EXPECT_EQ(Key('A'), 0);
    EXPECT_TRUE(Ime::GetOpenStatus(Context()));
    EXPECT_TRUE(Ime::IsTextInputOn(Handle()));
}

TEST_F(EditTextTextureTest, ACommitIsInsertedAtTheCaretAndTheCaretEndsBehindIt) {
    Box().SetPos(10, 20);
    Box().Enable();
    Type("ab", 1);
    Commit("あい");
    EXPECT_EQ(Box().GetText(), "aあいb");
    // The column counts characters: 1 before the insertion plus the 2 inserted gives 3, although
    // five bytes now lie before the caret.
    EXPECT_EQ(Box().GetCaretColumn(), 3);
    ExpectCaretAt(Box().m_Text, 3);
    // Three characters of a 24-pixel font lie between the text's left edge and the caret.
    EXPECT_GT(Box().GetCaretPos().x, 10 + 3 * 8);
}

TEST_F(EditTextTextureTest, ACommitIsCutToTheMaximumOnAWholeCharacter) {
    Box().Enable();
    const std::string a29(29, 'a');
    struct Case {
        std::string text;
        int caret;
        std::string result;
        std::string kept;
        int column;
    };
    // The limit is 30 bytes for the whole text, and the cut falls at the end of the joined text
    // rather than on what was inserted. In the last row b goes in at the front, 1 + 28 + 2 makes
    // 31 bytes, and the あ already there is dropped whole while the caret stands behind b.
    const Case cases[] = {
        {a29, 29, "あ", a29, 29},        // 31 bytes: the character goes whole
        {a29, 29, "xyz", a29 + "x", 30}, // one of three fits
        {std::string(28, 'a') + "あ", 0, "b", "b" + std::string(28, 'a'), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Type(c.text, c.caret);
        Commit(c.result);
        EXPECT_EQ(Box().GetText(), c.kept);
        EXPECT_EQ(Box().GetCaretColumn(), c.column);
    }
}

TEST_F(EditTextTextureTest, TheCompositionIsShownAtTheCaretWithTheCaretAtTheInputMethodsCursor) {
    Box().SetPos(10, 20);
    Box().Enable();
    Type("ab", 1);
    EXPECT_EQ(Send(Win::WM_IME_STARTCOMPOSITION), 1);
    EXPECT_TRUE(Box().IsCompositionShown());
    // The composition and its box stand where the caret stood in the text.
    const POINT textCaret = Expected(Box().m_Text, 1);
    EXPECT_EQ(Box().GetBoxPos().x, textCaret.x);
    EXPECT_EQ(Box().GetBoxPos().y, textCaret.y);
    ExpectCaretAt(Box().m_Composition, 0);

    struct Case {
        long cursor;
        int column;
    };
    // "かなa": bytes 0, 2 and 4 start characters; 5 is the end; 1 and 3 are trail bytes.
    for (const Case c : {Case{2, 1}, Case{5, 3}, Case{3, 0}, Case{4, 2}, Case{1, 0}, Case{9, 0}}) {
        SCOPED_TRACE(c.cursor);
        // The cursor is turned from bytes into a column. 5 is the byte length and gives column 3,
        // while the trail bytes 3 and 1 and the 9 beyond the end give 0. Cursors 3 and 1 follow
        // columns 3 and 2, so their 0 cannot be left over from the case before.
        Compose("かなa", c.cursor);
        EXPECT_EQ(Box().GetCompositionString(), "かなa");
        EXPECT_EQ(Box().GetCompositionCaretColumn(), c.column);
        ExpectCaretAt(Box().m_Composition, c.column);
    }
    EXPECT_EQ(Box().m_Composition.GetPos().x, textCaret.x);
    EXPECT_EQ(Box().m_Composition.GetPos().y, textCaret.y);
    EXPECT_EQ(Box().GetText(), "ab") << "the text waits for the commit";
}

TEST_F(EditTextTextureTest, KeyDownsArePassedOnWhileTheCompositionIsShownUpToTheNextUpdate) {
    Box().Enable();
    EXPECT_EQ(Send(Win::WM_IME_STARTCOMPOSITION), 1);
    Compose("か", 2);
    // While a composition is shown, Backspace belongs to the input method. The box must not delete
    // from its own text, so it answers 0 and the recorder behind it gets the key.
    EXPECT_EQ(Key(Win::VK_BACK), 0);
    ASSERT_TRUE(Ime::SetCompositionStrings(Context(), "", 0, "火"));
    // The end message puts the result into the text at once, but the composition counts as shown
    // until Update. A key that arrives in between is therefore still passed on and leaves the
    // caret where it is.
    EXPECT_EQ(Send(Win::WM_IME_ENDCOMPOSITION), 1);
    EXPECT_EQ(Box().GetText(), "火");
    EXPECT_TRUE(Box().IsCompositionShown());
    ExpectCaretAt(Box().m_Text, 1); // already back in the text
    EXPECT_EQ(Key(Win::VK_LEFT), 0);
    EXPECT_EQ(m_After.keys, (std::vector<int>{Win::VK_BACK, Win::VK_LEFT}));
    Box().Update();
    EXPECT_FALSE(Box().IsCompositionShown());
    EXPECT_EQ(Key(Win::VK_LEFT), 1);
    EXPECT_EQ(Box().GetCaretColumn(), 0);
}

TEST_F(EditTextTextureTest, StringsThatCannotBeReadAreEmpty) {
    Box().Enable();
    Type("ab", 2);
    EXPECT_EQ(Send(Win::WM_IME_STARTCOMPOSITION), 1);
    // With the context taken away every read answers an error length.
    m_Window.GetIME()->SwitchOff();
    ASSERT_EQ(Context(), nullptr);
    // The box still takes the messages without a context. It treats what it cannot read as an
    // empty string with the cursor at 0, so the end message inserts nothing and the text and caret
    // stay as they were.
    EXPECT_EQ(Send(Win::WM_IME_COMPOSITION, 0, Win::GCS_COMPSTR | Win::GCS_CURSORPOS), 1);
    EXPECT_EQ(Box().GetCompositionString(), "");
    EXPECT_EQ(Box().GetCompositionCaretColumn(), 0);
    EXPECT_EQ(Send(Win::WM_IME_ENDCOMPOSITION), 1);
    EXPECT_EQ(Box().GetText(), "ab");
    EXPECT_EQ(Box().GetCaretColumn(), 2);
}

TEST_F(EditTextTextureTest, EveryMessageIsAnsweredOnlyWhileEnabled) {
    struct Case {
        uint32_t message;
        uintptr_t wparam;
        intptr_t enabled;
    };
    // The key rows must stand before WM_IME_STARTCOMPOSITION. That message shows a composition, no
    // Update runs in the loops, and a right key after it would be answered with 0 instead of 1.
    const Case cases[] = {
        {Win::WM_KEYDOWN, Win::VK_RIGHT, 1},
        {Win::WM_KEYDOWN, Win::VK_RETURN, 0},
        {Win::WM_IME_SETCONTEXT, 0, 1},
        {Win::WM_IME_NOTIFY, Win::IMN_CLOSESTATUSWINDOW, 1},
        {Win::WM_IME_NOTIFY, Win::IMN_OPENCANDIDATE, 1},
        {Win::WM_IME_NOTIFY, Win::IMN_SETCONVERSIONMODE, 0},
        {Win::WM_IME_NOTIFY, 0, 0},
        {Win::WM_IME_STARTCOMPOSITION, 0, 1},
        {Win::WM_IME_COMPOSITION, 0, 1},
        {Win::WM_IME_ENDCOMPOSITION, 0, 1},
        {Win::WM_MOUSEMOVE, 0, 0},
    };
    // The default processing also answers these messages with 0, so a 0 shows that the box did not
    // claim the message, not that nobody handled it.
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.message, c.wparam), 0) << std::hex << c.message << " while disabled";
    }
    Box().Enable();
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.message, c.wparam), c.enabled) << std::hex << c.message << " while enabled";
    }
    Box().Disable();
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.message, c.wparam), 0) << std::hex << c.message << " after Disable";
    }
}

TEST_F(EditTextTextureTest, TheCaretBlinksOnForThirtyOneUpdatesAndOffForThirty) {
    EXPECT_FALSE(Box().IsCaretShown()) << "no caret before the first Enable";
    Box().Enable();
    std::string seen, expected;
    for (int update = 1; update <= 160; ++update) {
        Box().Update();
        seen += Box().IsCaretShown() ? '1' : '0';
    }
    // A full blink takes 31 + 30 = 61 updates. Two of them make 122, and the remaining 38 of the
    // 160 are 31 on and 7 off. The run thus ends with the caret hidden, which lets the key after
    // it prove that the blink starts again.
    expected = std::string(31, '1') + std::string(30, '0') + std::string(31, '1') + std::string(30, '0') +
               std::string(31, '1') + std::string(7, '0');
    EXPECT_EQ(seen, expected);
    Key(Win::VK_LEFT); // a key resets the blink
    EXPECT_TRUE(Box().IsCaretShown());
}

TEST_F(EditTextTextureTest, EnableAndDisableSwitchTheWindowsTextInput) {
    EXPECT_FALSE(Ime::IsTextInputOn(Handle())) << "the window starts without its input method";
    EXPECT_FALSE(m_Window.GetIME()->IsOn());
    Box().Enable();
    EXPECT_TRUE(m_Window.GetIME()->IsOn());
    EXPECT_TRUE(Ime::IsTextInputOn(Handle()));
    Ime::CompositionForm form;
    ASSERT_TRUE(Ime::GetCompositionWindow(Context(), &form));
    // The box draws the composition itself. A forced position far to the left of and above the
    // window keeps the input method's own composition window out of sight.
    EXPECT_EQ(form.style, Win::CFS_FORCE_POSITION);
    EXPECT_EQ(form.x, -268435457);
    EXPECT_EQ(form.y, -268435457);

    Box().Disable();
    EXPECT_FALSE(Ime::IsTextInputOn(Handle()));
    EXPECT_FALSE(m_Window.GetIME()->IsOn());
    EXPECT_FALSE(Box().m_Caret.IsCreated());
    // A window whose input method is off has no context to ask, so it is switched on again just to
    // read the settings. The forced position must be gone, or it would carry over to the next text
    // input in this window.
    m_Window.GetIME()->SwitchOn();
    ASSERT_TRUE(Ime::GetCompositionWindow(Context(), &form));
    EXPECT_EQ(form.style, Win::CFS_DEFAULT);
    EXPECT_EQ(form.x, 0);
    EXPECT_FALSE(Ime::GetOpenStatus(Context()));
}

// The limits leave room for glyph edges blended with what lies beneath. White fails because its
// red is too high.
bool IsCyan(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel & 0xFF) > 0xC0;
}
// Accepts equal channels above 0x80, which leaves out black, the grey background and cyan. The
// white box behind a composition passes too, so this finds text only where no box is drawn.
bool IsWhitish(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF;
    return r > 0x80 && r == ((pixel >> 8) & 0xFF) && r == (pixel & 0xFF);
}

TEST_F(EditTextTextureTest, DrawsTheTextTheCompositionOverItsBoxAndTheBlinkingCaret) {
    Box().SetPos(20, 30);
    Box().Enable();
    Type("ab", 2);
    EXPECT_EQ(Send(Win::WM_IME_STARTCOMPOSITION), 1);
    // Byte 2 is the start of な, so the caret stands between the two kana. That puts it strictly
    // inside the box, as the checks below require.
    Compose("かな", 2);
    Box().Update();
    Frame();

    const POINT box = Box().GetBoxPos();
    const SIZE composition = Box().m_Composition.GetSize();
    ASSERT_GT(composition.cx, 30);
    const int right = box.x + composition.cx;
    const int bottom = box.y + composition.cy;
    const POINT caret = Box().GetCaretPos();
    ASSERT_GT(caret.x, box.x);
    ASSERT_LT(caret.x + 2, right);
    // Every one of the 48 pixels must be black, so the caret has to be drawn after the composition
    // and its box, neither of which may show through.
    EXPECT_EQ(Count(caret.x, caret.y, caret.x + 2, caret.y + 24, [](uint32_t p) { return p == 0xFF000000; }),
              2 * 24)
        << "the caret, black, in the composition";
    // The box fills the composition's rectangle exactly.
    for (const POINT corner : {POINT{box.x, box.y}, POINT{right - 1, box.y}, POINT{box.x, bottom - 1},
                               POINT{right - 1, bottom - 1}}) {
        EXPECT_EQ(At(corner.x, corner.y), 0xFFFFFFFFu) << corner.x << "," << corner.y;
    }
    // The rectangle's right and bottom are exclusive: the corners tested above lie one pixel
    // inside, and these two pixels one pixel outside must still be background.
    EXPECT_EQ(At(right, box.y), kGrey);
    EXPECT_EQ(At(right - 1, bottom), kGrey);
    EXPECT_GT(Count(box.x, box.y, right, bottom, [](uint32_t p) { return p == 0xFFFFFFFF; }), 0);
    EXPECT_GT(Count(box.x, box.y, right, bottom, IsCyan), 20) << "the composition in its colour";
    // Equal counts for the whole frame and for the box mean that no part of the composition is
    // drawn outside its box.
    EXPECT_EQ(Count(0, 0, kWidth, kHeight, IsCyan), Count(box.x, box.y, right, bottom, IsCyan));
    EXPECT_GT(Count(20, box.y, box.x, bottom, IsWhitish), 20) << "the entered text, white";
    EXPECT_EQ(Count(right, 0, kWidth, kHeight, [](uint32_t p) { return p != kGrey; }), 0);

    // One Update has already run since the composition was set. With these 31 it is at least the
    // 32nd since the blink was last reset, the first with the caret off.
    for (int i = 0; i < 31; ++i) {
        Box().Update();
    }
    Frame();
    EXPECT_EQ(Count(caret.x, caret.y, caret.x + 2, caret.y + 24, [](uint32_t p) { return p == 0xFF000000; }),
              0)
        << "the blink hides the caret";

    ASSERT_TRUE(Ime::SetCompositionStrings(Context(), "", 0, "かな"));
    EXPECT_EQ(Send(Win::WM_IME_ENDCOMPOSITION), 1);
    // Without this Update the composition would still count as shown, and its box would be drawn
    // over the committed text.
    Box().Update();
    Frame();
    EXPECT_EQ(Count(0, 0, kWidth, kHeight, IsCyan), 0) << "no composition after the commit";
    EXPECT_EQ(At(box.x, box.y), kGrey) << "and no box";
    EXPECT_GT(Count(box.x, box.y, right, bottom, IsWhitish), 20) << "the committed characters in the text";
    // The caret was hidden in the frame before and would stay off for many more updates. Seeing it
    // whole here shows that the commit also restarted the blink.
    const POINT end = Box().GetCaretPos();
    EXPECT_GE(end.x, right - 4) << "the caret behind them";
    EXPECT_EQ(Count(end.x, end.y, end.x + 2, end.y + 24, [](uint32_t p) { return p == 0xFF000000; }), 2 * 24);
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
