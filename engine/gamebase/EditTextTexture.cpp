// The text entry box: the input method's composition messages, the editing keys, the caret and the box.
#include "engine/gamebase/EditTextTexture.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/appframe/IME.h"
#include "engine/base/appframe/Window.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "platform/ime/InputContext.h"

#include <algorithm>
#include <vector>

namespace QuonGameSDK4th::GameBase {

namespace Win = Platform::Window;
namespace Ime = Platform::Ime;
using Base::AppFrame::CAppManager;
using Base::Graphics::Graphics2D::POINT;
using Base::Graphics::Graphics2D::SIZE;

namespace {

// Runs a one-line text box on top of the window's input method. Window messages arrive through a
// hook: keys edit the line directly, while composition messages fill a second text that floats at
// the caret until its result is inserted into the line. m_TextString holds the entered bytes and
// m_Text their layout, so changes go through SetText to keep both in step. Caret positions are
// character indices, converted to byte offsets for each edit, and the caret's pixel position is
// cached by UpdateCaret for Draw. Enable must come before any message has an effect.
constexpr int kMaxLines = 1;
// Counted in bytes when a composition is committed, so 30 allows 15 double-byte characters.
constexpr int kMaxBytes = 30;
constexpr int kFontHeight = 24;
constexpr int kQuality = 2;
constexpr int kFontType = 2;
constexpr uint32_t kTextColor = 0x00FFFFFF;
constexpr uint32_t kCompositionColor = 0x0032FFFF;
// Far off the screen in each 32-bit coordinate, so the input method's own composition window is never seen.
constexpr int32_t kOffScreen = -268435457;

// A lead byte counts as 2 even when it is the last byte of the text, so a walk that adds this
// length can step one past the end.
int CharLength(const std::string& text, size_t at) {
    return Base::Auxiliary::IsSJISLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
}

int CharCount(const std::string& text) {
    return CharIndexFromBytePos(text, static_cast<int>(text.size()));
}

// Null when the application, its window or the window's input method is absent; callers then skip
// the switch.
Base::AppFrame::CIME* WindowIME() {
    Base::AppFrame::IAppBase* app = CAppManager::GetAppBase();
    Base::AppFrame::IWindow* window = app ? app->GetWindow() : nullptr;
    return window ? window->GetIME() : nullptr;
}

// The input method's string of that kind; an error or no context reads as an empty string.
std::string ReadCompositionString(Ime::InputContext context, uint32_t kind) {
    // With no buffer the call only reports the length in bytes.
    const long length = Ime::GetCompositionString(context, kind, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    // The read fills at most length bytes, so the extra zero byte always ends the string built
    // below.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const long read = Ime::GetCompositionString(context, kind, buffer.data(), static_cast<uint32_t>(length));
    if (read <= 0) {
        return {};
    }
    return std::string(buffer.data());
}

} // namespace

// Walks from the start, since a character's width is known only from its lead byte. For a
// double-byte character followed by "b", index 1 gives 2, index 2 gives 3 and index 3 gives 0.
int BytePosFromCharIndex(const std::string& text, int index) {
    if (index < 0) {
        return 0;
    }
    size_t at = 0;
    for (int i = 0; i < index; ++i) {
        if (at >= text.size()) {
            return 0;
        }
        at += CharLength(text, at);
    }
    // Brings back the overshoot caused by a lone lead byte at the end.
    return static_cast<int>(std::min(at, text.size()));
}

// The same walk in reverse: for a double-byte character followed by "b", byte 2 gives 1, byte 3
// gives 2, and byte 1, inside the first character, gives 0.
int CharIndexFromBytePos(const std::string& text, int bytePos) {
    if (bytePos < 0) {
        return 0;
    }
    int index = 0;
    size_t at = 0;
    for (; at < text.size(); ++index) {
        if (at == static_cast<size_t>(bytePos)) {
            return index;
        }
        at += CharLength(text, at);
    }
    return static_cast<size_t>(bytePos) == text.size() ? index : 0;
}

// The window handle is taken once here and used for the later context calls, apart from key
// handling, which uses the message's window. Line and composition get the same limits and font
// size and differ in colour.
CEditTextTexture::CEditTextTexture() {
    m_Window = CAppManager::GetHWnd();
    CAppManager::AddWinMsgHook(this);
    ClearComposition();
    for (CStringTexture* text : {&m_Text, &m_Composition}) {
        text->SetMaxLineNum(kMaxLines);
        text->SetMaxCharNum(kMaxBytes);
        text->GetFontInfo().m_Width = 0;
        text->GetFontInfo().m_Height = kFontHeight;
        text->SetFontQuality(kQuality);
        text->SetFontType(kFontType);
    }
    m_Text.GetFontInfo().m_TextColor = kTextColor;
    m_Composition.GetFontInfo().m_TextColor = kCompositionColor;
    SetPos(0, 0);
    m_Text.SetAlpha(256);
    FillCompositionBox();
    SetText("");
}

// The hook list was given this object's address, so it has to be removed before the object goes
// away.
CEditTextTexture::~CEditTextTexture() {
    CAppManager::RemoveWinMsgHook(this);
}

// Text entered earlier is kept and the caret goes in front of it. The input method is switched on
// before its context is requested, and Disable switches it off last, so the context calls in both
// fall between the two.
bool CEditTextTexture::Enable() {
    if (Base::AppFrame::CIME* ime = WindowIME()) {
        ime->SwitchOn();
    }
    m_Enabled = true;
    m_Composing = false;
    m_CompositionShown = false;
    m_CaretLine = 0;
    m_CaretColumn = 0;
    m_CompositionCaretColumn = 0;
    CreateCaret();
    ResetBlink();
    SetCaretColumn(0);
    UpdateCaret();
    if (Ime::InputContext context = Ime::GetContext(m_Window)) {
        // Cancels a composition left over from before, so the box starts with none pending.
        Ime::NotifyIME(context, Win::NI_COMPOSITIONSTR, Win::CPS_CANCEL, 0);
        Ime::SetOpenStatus(context, true);
        Ime::SetCompositionWindow(context, {Win::CFS_FORCE_POSITION, kOffScreen, kOffScreen, 0, 0, 0, 0});
        Ime::ReleaseContext(m_Window, context);
    }
    return true;
}

void CEditTextTexture::Disable() {
    // Cleared first, so messages arriving while the context is being closed are ignored by
    // OnWinMsg. The entered text stays available.
    m_Enabled = false;
    m_Composing = false;
    m_CompositionShown = false;
    ClearComposition();
    m_Caret.Release();
    if (Ime::InputContext context = Ime::GetContext(m_Window)) {
        Ime::NotifyIME(context, Win::NI_COMPOSITIONSTR, Win::CPS_CANCEL, 0);
        Ime::SetCompositionWindow(context, {});
        Ime::SetOpenStatus(context, false);
        Ime::ReleaseContext(m_Window, context);
    }
    if (Base::AppFrame::CIME* ime = WindowIME()) {
        ime->SwitchOff();
    }
}

void CEditTextTexture::SetPos(int x, int y) {
    m_Text.SetPos(x, y);
    UpdateCaret();
    UpdateCompositionPos();
}

// Does not move the caret; callers that change the length set the column afterwards. Passing
// m_TextString itself is fine, as assigning a string to itself leaves it unchanged.
void CEditTextTexture::SetText(const std::string& text) {
    m_Text.SetText(text);
    m_Text.ShowNow();
    m_TextString = text;
}

// Upper limits come before lower ones, so a line count of 0, which gives line -1, still ends at 0.
// A column equal to the character count is valid and means the place after the last character.
void CEditTextTexture::_Clamp() {
    if (m_CaretLine >= m_Text.GetLineCount()) {
        m_CaretLine = m_Text.GetLineCount() - 1;
    }
    m_CaretColumn = std::min(m_CaretColumn, m_Text.GetCharCount(m_CaretLine));
    m_CompositionCaretColumn = std::min(m_CompositionCaretColumn, m_Composition.GetCharCount(0));
    m_CaretLine = std::max(m_CaretLine, 0);
    m_CaretColumn = std::max(m_CaretColumn, 0);
    m_CompositionCaretColumn = std::max(m_CompositionCaretColumn, 0);
}

// Before a character the point is that character's position, on an empty line it is worked out
// from the text's own position, and after the last character it is that character's right side
// plus the spacing. For a last character at x 100, 12 wide, with spacing 1 and edge 2, the caret
// gets 113 and the composition (lessEdge) 111.
POINT CEditTextTexture::_TextPoint(bool lessEdge) {
    const int line = m_CaretLine;
    const int column = m_CaretColumn;
    const int count = m_Text.GetCharCount(line);
    POINT point;
    if (column < count) {
        m_Text.GetCharPos(line, column, &point);
    } else if (column == 0) {
        point.x = m_Text.GetPos().x;
        point.y = m_Text.GetPos().y + line * (m_Text.GetFontInfo().m_Height + m_Text.GetLineInterval()) -
                  m_Text.GetEdgeSize().y;
    } else {
        SIZE size;
        m_Text.GetCharPos(line, column - 1, &point);
        m_Text.GetCharSize(line, column - 1, &size);
        point.x += size.cx + m_Text.GetCharInterval() - (lessEdge ? m_Text.GetEdgeSize().x : 0);
    }
    return point;
}

// Draw uses the position cached here, so a change of column or layout shows only after another
// call.
void CEditTextTexture::UpdateCaret() {
    _Clamp();
    POINT point;
    if (m_CompositionShown) {
        const int column = m_CompositionCaretColumn;
        const int count = m_Composition.GetCharCount(0);
        if (column < count) {
            m_Composition.GetCharPos(0, column, &point);
        } else if (column == 0) {
            // A composition without characters has none to measure, so the caret takes the
            // composition's own position.
            point = m_Composition.GetPos();
        } else {
            SIZE size;
            m_Composition.GetCharPos(0, column - 1, &point);
            m_Composition.GetCharSize(0, column - 1, &size);
            point.x += size.cx + m_Composition.GetCharInterval();
        }
    } else {
        point = _TextPoint(false);
    }
    m_CaretX = point.x;
    m_CaretY = point.y;
}

// With an edge of 2 and a point at y 100, the box starts at 98 and the text at 102. SetComposition
// makes the box taller than the text by twice the edge, so their bottoms meet.
void CEditTextTexture::UpdateCompositionPos() {
    _Clamp();
    const POINT point = _TextPoint(true);
    const int edge = m_Text.GetEdgeSize().y;
    m_BoxX = point.x;
    m_BoxY = point.y - edge;
    m_Composition.SetPos(point.x, point.y + edge);
}

// Width and colour are read here, so a new m_CaretWidth takes effect at the next Enable, whereas a
// new colour is also picked up by Refresh.
void CEditTextTexture::CreateCaret() {
    m_Caret.Release();
    const int height = m_Text.GetFontInfo().m_Height + m_Text.GetEdgeSize().y;
    if (m_Caret.Create(m_CaretWidth, height, Base::Graphics::Graphics2D::FORMAT_A8R8G8B8, 0, false)) {
        m_Caret.Fill(m_CaretColor);
    } else {
        m_Caret.Release();
    }
}

// Restarts the cycle in its visible part, so the caret stays lit while keys keep arriving.
void CEditTextTexture::ResetBlink() {
    m_BlinkCounter = 0;
    m_CaretVisible = true;
    m_CaretAlpha = 255;
    UpdateCaret();
}

// Takes out-of-range columns and relies on _Clamp, which lets the arrow keys pass column - 1 or
// column + 1 unchecked. Only the indices change; the picture moves with UpdateCaret.
void CEditTextTexture::SetCaretColumn(int column) {
    m_CaretColumn = column;
    m_CaretLine = 0;
    _Clamp();
}

void CEditTextTexture::SetComposition(const std::string& text) {
    m_Composition.SetText(text);
    m_Composition.ShowNow();
    m_CompositionString = text;
    const SIZE size = m_Composition.GetSize();
    // The box is made anew for each text because its size follows the composition's.
    m_CompositionBox.Create(size.cx, size.cy + 2 * m_Text.GetEdgeSize().y,
                            Base::Graphics::Graphics2D::FORMAT_A8R8G8B8, 0, false);
    m_CompositionBox.Fill(m_BoxColor);
    UpdateCompositionPos();
}

void CEditTextTexture::ClearComposition() {
    m_CompositionBox.Release();
    m_Composition.Clear();
    m_CompositionString.clear();
}

void CEditTextTexture::FillCompositionBox() {
    if (m_CompositionShown) {
        m_CompositionBox.Fill(m_BoxColor);
    }
}

void CEditTextTexture::Update() {
    if (m_CaretVisible) {
        // The longer limit is tested first because a counter above 60 is also above 30. With a
        // period of 30 the caret goes dark when the counter reads 31 and lights again at 61, a
        // cycle of 61 updates.
        if (m_BlinkCounter > 2 * m_BlinkPeriod) {
            m_CaretAlpha = 255;
            m_BlinkCounter = 0;
        } else if (m_BlinkCounter > m_BlinkPeriod) {
            m_CaretAlpha = 0;
        }
        ++m_BlinkCounter;
    }
    m_Text.Update();
    m_Composition.Update();
    if (!m_Composing && m_CompositionShown) {
        m_CompositionShown = false;
    }
}

// Back to front: the line, the box covering part of it, the composition on the box, and the caret
// on top.
void CEditTextTexture::Draw() {
    m_Text.Draw();
    if (m_CompositionShown) {
        m_CompositionBox.Draw(static_cast<float>(m_BoxX), static_cast<float>(m_BoxY), 0xFFFFFFFF);
    }
    m_Composition.Draw();
    if (m_CaretVisible && m_CaretAlpha != 0) {
        m_Caret.Draw(static_cast<float>(m_CaretX), static_cast<float>(m_CaretY), 0xFFFFFFFF);
    }
}

void CEditTextTexture::Refresh() {
    m_Text.Refresh();
    m_Composition.Refresh();
    m_Caret.Fill(m_CaretColor);
    FillCompositionBox();
}

// Answers 1 for messages the box takes and 0 for those it leaves alone, including every message
// while disabled.
CEditTextTexture::LRESULT CEditTextTexture::OnWinMsg(HWND window, uint32_t message, WPARAM wparam,
                                                     LPARAM lparam) {
    if (!m_Enabled) {
        return 0;
    }
    switch (message) {
    case Win::WM_KEYDOWN:
        return _OnKeyDown(window, wparam);
    case Win::WM_IME_STARTCOMPOSITION:
        m_Composing = true;
        m_CompositionShown = true;
        // The text caret stays where it is during a composition and marks where the result will be
        // inserted; only this second column moves.
        m_CompositionCaretColumn = 0;
        m_CompositionBox.Release();
        m_Composition.Clear();
        m_CompositionString.clear();
        UpdateCompositionPos();
        return 1;
    case Win::WM_IME_COMPOSITION:
        _OnComposition(lparam);
        return 1;
    case Win::WM_IME_ENDCOMPOSITION:
        _OnEndComposition();
        return 1;
    case Win::WM_IME_SETCONTEXT:
        return 1;
    case Win::WM_IME_NOTIFY:
        // The range test works because the status-window and candidate-list notices are numbered
        // consecutively in the Windows headers.
        return wparam >= Win::IMN_CLOSESTATUSWINDOW && wparam <= Win::IMN_OPENCANDIDATE ? 1 : 0;
    default:
        return 0;
    }
}

// Any key reopens an input method that has been closed while the box is enabled, before the key
// itself is considered.
CEditTextTexture::LRESULT CEditTextTexture::_OnKeyDown(HWND window, WPARAM wparam) {
    if (Ime::InputContext context = Ime::GetContext(window)) {
        if (!Ime::GetOpenStatus(context)) {
            Ime::SetOpenStatus(context, true);
        }
        Ime::ReleaseContext(window, context);
    }
    // While a composition is shown the keys are not applied to the line. This lasts until the
    // first Update after the composition ends.
    if (m_CompositionShown) {
        return 0;
    }
    // Saved before ResetBlink, which clamps the member through UpdateCaret.
    const int column = m_CaretColumn;
    switch (static_cast<int>(wparam & 0xFFFF)) {
    case Win::VK_BACK:
        ResetBlink();
        if (column > 0) {
            // Erasing comes first so the new column is clamped against the shortened line: at
            // column 3, character 2 goes and the caret lands on 2.
            _EraseChar(column - 1);
            SetCaretColumn(column - 1);
            UpdateCaret();
        }
        return 1;
    case Win::VK_LEFT:
        ResetBlink();
        SetCaretColumn(column - 1);
        UpdateCaret();
        return 1;
    case Win::VK_RIGHT:
        ResetBlink();
        SetCaretColumn(column + 1);
        UpdateCaret();
        return 1;
    case Win::VK_DELETE:
        ResetBlink();
        if (column < m_Text.GetCharCount(0)) {
            _EraseChar(column);
        }
        return 1;
    default:
        return 0;
    }
}

// Removes whole characters: with "a", a double-byte character and "b", column 1 spans bytes 1 to
// 3. At a column past the last character the end offset is 0, so nothing is erased.
void CEditTextTexture::_EraseChar(int column) {
    const int from = BytePosFromCharIndex(m_TextString, column);
    const int to = BytePosFromCharIndex(m_TextString, column + 1);
    if (to > from) {
        m_TextString.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    }
    SetText(m_TextString);
}

void CEditTextTexture::_OnComposition(LPARAM lparam) {
    Ime::InputContext context = Ime::GetContext(m_Window);
    if (lparam & Win::GCS_COMPSTR) {
        // Must come before the cursor is handled, which is converted against the string stored
        // here.
        SetComposition(ReadCompositionString(context, Win::GCS_COMPSTR));
    }
    if (lparam & Win::GCS_CURSORPOS) {
        // The cursor arrives as a byte offset in the low 16 bits. An error of -1 masks to 65535,
        // past the end of the string, and so becomes column 0.
        const long cursor = Ime::GetCompositionString(context, Win::GCS_CURSORPOS, nullptr, 0);
        m_CompositionCaretColumn =
            CharIndexFromBytePos(m_CompositionString, static_cast<int>(cursor & 0xFFFF));
        UpdateCaret();
    }
    if (context) {
        Ime::ReleaseContext(m_Window, context);
    }
}

// Commits the result at the text caret, cuts the line to its byte limit and empties the
// composition. An empty result inserts nothing.
void CEditTextTexture::_OnEndComposition() {
    m_Composing = false;
    m_CompositionCaretColumn = 0;
    Ime::InputContext context = Ime::GetContext(m_Window);
    const std::string result = ReadCompositionString(context, Win::GCS_RESULTSTR);
    m_TextString.insert(static_cast<size_t>(BytePosFromCharIndex(m_TextString, m_CaretColumn)), result);
    const size_t maxBytes = static_cast<size_t>(std::max(m_Text.GetMaxCharNum(), 0));
    if (m_TextString.size() > maxBytes) {
        // The line keeps whole characters only.
        for (size_t at = 0; at < m_TextString.size(); at += CharLength(m_TextString, at)) {
            // With a limit of 30, a double-byte character starting at byte 29 would end at 31, so
            // the line is cut to 29 bytes. Text inserted in the middle therefore pushes characters
            // off the end.
            if (at + CharLength(m_TextString, at) > maxBytes) {
                m_TextString.erase(at);
                break;
            }
        }
    }
    SetText(m_TextString);
    SetComposition("");
    // Follows SetText because the clamp uses the new layout. With 14 double-byte characters and 3
    // more committed at the end, 30 bytes keep 15, and column 17 is clamped to 15.
    SetCaretColumn(m_CaretColumn + CharCount(result));
    UpdateCaret();
    if (context) {
        Ime::ReleaseContext(m_Window, context);
    }
    // The caret goes back into the text at once, while the emptied composition stays shown until the next
    // Update.
    const bool shown = m_CompositionShown;
    // UpdateCaret chooses between composition and text by this flag, so it is off just for the
    // calls below.
    m_CompositionShown = false;
    ResetBlink();
    SetCaretColumn(m_CaretColumn);
    UpdateCaret();
    m_CompositionShown = shown;
}

} // namespace QuonGameSDK4th::GameBase
