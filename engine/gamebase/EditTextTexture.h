// A one-line text entry box fed by the window's input method: it draws the entered line, the composition over
// its box at the caret, and a blinking caret, and edits the line with Backspace, Delete, Left and Right.
#pragma once

#include "engine/base/appframe/WinMsgHook.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/StringTexture.h"
#include "engine/gamebase/Task.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameBase {

// The byte offset at which character number index starts (a double-byte character counts one); the byte
// length for index equal to the number of characters; 0 for any other index.
int BytePosFromCharIndex(const std::string& text, int index);
// The index of the character that starts at the byte; the number of characters for the byte length; 0 for a
// position inside a double-byte character, past the end or below 0.
int CharIndexFromBytePos(const std::string& text, int bytePos);

class CEditTextTexture : public Base::AppFrame::IWinMsgHook, public ITask {
public:
    using HWND = Base::HWND;
    using WPARAM = Base::WPARAM;
    using LPARAM = Base::LPARAM;
    using LRESULT = Base::LRESULT;
    using CTextureMulti = Base::Graphics::Graphics3D::CTextureMulti;

    // Hooks the window of the constructing thread's application; the box starts disabled with an empty line.
    CEditTextTexture();
    CEditTextTexture(const CEditTextTexture&) = delete;
    CEditTextTexture& operator=(const CEditTextTexture&) = delete;
    // Unhooks; the input method is switched off only by Disable.
    ~CEditTextTexture() override;

    // Gives the window its input method back, opens it and moves its own composition window off the screen;
    // the caret starts at column 0. Always true.
    bool Enable();
    // Drops the composition and the caret, closes the input method and takes it from the window again.
    void Disable();
    bool IsEnabled() const { return m_Enabled; }
    // The input method holds a composition not yet committed.
    bool IsComposing() const { return m_Composing; }

    void SetPos(int x, int y);
    // Not cut to the maximum length; the text lays out only what fits on its line.
    void SetText(const std::string& text);
    std::string GetText() const { return m_TextString; }
    // Places the caret picture, in the composition while it is shown, else in the text.
    void UpdateCaret();
    // Places the composition and its box at the caret's place in the text.
    void UpdateCompositionPos();

    void Init() override {}
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // Only while enabled: the editing keys, the composition messages and the input method's notices.
    LRESULT OnWinMsg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;

    int GetCaretColumn() const { return m_CaretColumn; }
    int GetCompositionCaretColumn() const { return m_CompositionCaretColumn; }
    bool IsCompositionShown() const { return m_CompositionShown; }
    bool IsCaretShown() const { return m_CaretVisible && m_CaretAlpha != 0; }
    Base::Graphics::Graphics2D::POINT GetCaretPos() const { return {m_CaretX, m_CaretY}; }
    Base::Graphics::Graphics2D::POINT GetBoxPos() const { return {m_BoxX, m_BoxY}; }
    const std::string& GetCompositionString() const { return m_CompositionString; }

    // The owner reaches these directly.
    CStringTexture m_Text;
    CStringTexture m_Composition;
    CTextureMulti m_Caret;
    uint32_t m_CaretColor = 0xFF000000;
    int32_t m_CaretWidth = 2;

private:
    void _Clamp();
    // The caret's point in the text at the caret line and column.
    Base::Graphics::Graphics2D::POINT _TextPoint(bool lessEdge);
    LRESULT _OnKeyDown(HWND window, WPARAM wparam);
    void _OnComposition(LPARAM lparam);
    void _OnEndComposition();
    void _EraseChar(int column);

    void CreateCaret();
    void ResetBlink();
    void SetCaretColumn(int column);
    void SetComposition(const std::string& text);
    void ClearComposition();
    void FillCompositionBox();

    HWND m_Window = nullptr;
    CTextureMulti m_CompositionBox;
    std::string m_TextString;
    std::string m_CompositionString;
    bool m_Enabled = false;
    bool m_Composing = false;
    bool m_CompositionShown = false;
    bool m_CaretVisible = false;
    int32_t m_BlinkPeriod = 30;
    int32_t m_CaretLine = 0;
    int32_t m_CaretColumn = 0;
    int32_t m_BlinkCounter = 0;
    int32_t m_CaretAlpha = 0;
    int32_t m_CaretX = 0;
    int32_t m_CaretY = 0;
    int32_t m_CompositionCaretColumn = 0;
    uint32_t m_BoxColor = 0xFFFFFFFF;
    int32_t m_BoxX = 0;
    int32_t m_BoxY = 0;
};

} // namespace QuonGameSDK4th::GameBase
