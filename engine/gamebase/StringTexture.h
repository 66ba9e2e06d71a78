// A Shift-JIS string laid out character by character into pooled text textures: wrapped at a byte width,
// bottom-aligned on its lines, and shown or hidden one character after another through motion textures.
#pragma once

#include "engine/base/graphics2d/Font.h"
#include "engine/base/graphics2d/Geometry.h"
#include "engine/gamebase/MotionTextureFactory.h"
#include "engine/gamebase/Task.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
class CTextureText;
class CTextureTextPool;
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

namespace QuonGameSDK4th::GameBase {

// One placed character. It holds one pool reference on its texture and owns its two motions.
struct STRING_CHAR_INFO {
    std::string text;
    int32_t line = 0;
    // Relative to the block's position.
    int32_t x = 0;
    int32_t y = 0;
    // 1 for the first piece of a joined dash run.
    int32_t extraAdvance = 0;
    int32_t showDelay = 0;
    int32_t hideDelay = 0;
    Base::Graphics::Graphics3D::CTextureText* texture = nullptr;
    int32_t quality = 0;
    int32_t fontType = 0;
    Base::Graphics::Graphics2D::SIZE size;
    Base::Graphics::Graphics2D::SIZE margin;
    CMotionTextureBase* showMotion = nullptr;
    CMotionTextureBase* hideMotion = nullptr;
    // 0 hidden, 1 showing, 2 shown, 3 hiding.
    int32_t state = 0;
};

// Overrides for one character position (line, column in characters), used by the next layout only.
struct STRING_ATTR_INFO {
    enum : uint32_t {
        kFont = 0x1,
        kShowMotion = 0x2,
        kHideMotion = 0x4,
        kFontQuality = 0x10,
        kEdgeSize = 0x20,
        kShadowColor = 0x40,
        kShadowBright = 0x80,
        kShowDelay = 0x100,
        kHideDelay = 0x200,
        kFontType = 0x400,
    };

    int32_t line = 0;
    int32_t column = 0;
    uint32_t flags = 0;
    Base::Graphics::Graphics2D::CFont font;
    int32_t quality = 2;
    int32_t fontType = 2;
    int32_t edgeX = 0;
    int32_t edgeY = 0;
    uint32_t shadowColor = 0;
    int32_t shadowBright = 0;
    int32_t showKind = 0;
    int32_t showTime = 0;
    int32_t hideKind = 0;
    int32_t hideTime = 0;
    int32_t showDelay = 0;
    int32_t hideDelay = 0;
};

class CStringTexture : public ITask {
public:
    using CFont = Base::Graphics::Graphics2D::CFont;
    using POINT = Base::Graphics::Graphics2D::POINT;
    using SIZE = Base::Graphics::Graphics2D::SIZE;

    CStringTexture();
    CStringTexture(const CStringTexture&) = delete;
    CStringTexture& operator=(const CStringTexture&) = delete;
    ~CStringTexture() override;

    void Init() override {}
    // Steps the character-by-character show or hide, then every active motion.
    void Update() override;
    // The active motions in the order they started.
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // The setters change later layouts only.
    void SetFontQuality(int quality) { m_Quality = quality; }
    void SetFont(int face);
    void SetFontType(int type) { m_FontType = type; }
    void SetColor(uint32_t argb) { m_Font.m_TextColor = argb; }
    void SetEdgeSize(int x, int y);
    void SetShadowColor(uint32_t argb) { m_ShadowColor = argb; }
    void SetShadowBright(int bright) { m_ShadowBright = bright; }
    // Kept and reported only; the layout does not space characters by it.
    void SetCharInterval(int interval) { m_CharInterval = interval; }
    void SetLineInterval(int interval) { m_LineInterval = interval; }
    // The width of a line in bytes; a double-byte character may end a line one byte beyond it.
    void SetMaxCharNum(int bytes) { m_MaxChars = bytes; }
    void SetMaxLineNum(int lines) { m_MaxLines = lines; }
    void SetShowMotionKind(int kind) { m_ShowKind = kind; }
    void SetHideMotionKind(int kind) { m_HideKind = kind; }
    void SetShowMotionTime(int frames) { m_ShowTime = frames; }
    void SetHideMotionTime(int frames) { m_HideTime = frames; }
    void SetShowDelay(int frames) { m_ShowDelay = frames; }
    void SetHideDelay(int frames) { m_HideDelay = frames; }

    int GetFontQuality() const { return m_Quality; }
    int GetFont() const { return m_Face; }
    int GetFontType() const { return m_FontType; }
    uint32_t GetColor() const { return m_Font.m_TextColor; }
    POINT GetEdgeSizeSetting() const { return m_EdgeSize; }
    uint32_t GetShadowColor() const { return m_ShadowColor; }
    int GetShadowBright() const { return m_ShadowBright; }
    int GetCharInterval() const { return m_CharInterval; }
    int GetLineInterval() const { return m_LineInterval; }
    int GetMaxCharNum() const { return m_MaxChars; }
    int GetMaxLineNum() const { return m_MaxLines; }
    // What the quality's edge adds: the setting at quality 3..5, (2, 2) at 6..8, nothing otherwise.
    POINT GetEdgeSize() const;
    CFont& GetFontInfo() { return m_Font; }

    void ClearAttribute() { m_Attributes.clear(); }
    void SetAttributeFont(int line, int column, const CFont& font);
    void SetAttributeFontQuality(int line, int column, int quality);
    void SetAttributeFontType(int line, int column, int type);
    void SetAttributeEdgeSize(int line, int column, int x, int y);
    void SetAttributeShadowColor(int line, int column, uint32_t argb);
    void SetAttributeShadowBright(int line, int column, int bright);
    void SetAttributeShowMotion(int line, int column, int kind, int frames);
    void SetAttributeHideMotion(int line, int column, int kind, int frames);
    void SetAttributeShowDelay(int line, int column, int frames);
    void SetAttributeHideDelay(int line, int column, int frames);

    void SetPos(int x, int y);
    // Clamped into 0..255 and given to every motion.
    void SetAlpha(int alpha);
    POINT GetPos() const { return m_Pos; }
    int GetAlpha() const { return m_Alpha; }
    // The block's extent over the characters that have a show motion; (0, 0) without any.
    SIZE GetSize() const;

    // Hides at once and drops the characters, the attributes and the text.
    void Clear();
    // Lays the string out anew; the characters start hidden.
    void SetText(const std::string& text);
    // Lays the string out after the characters already there.
    void AddText(const std::string& text);

    void Show();
    void Hide();
    void ShowNow();
    void HideNow();
    bool IsVisible() const { return m_State != 0; }
    bool IsMoving() const { return m_State == 1 || m_State == 3; }
    bool IsShowing() const { return m_State == 1; }
    bool IsHiding() const { return m_State == 3; }

    // The index-th character of the line; false, with the output cleared, when there is none.
    bool GetCharPos(int line, int index, POINT* pos) const;
    bool GetCharSize(int line, int index, SIZE* size) const;
    bool GetCharMargin(int line, int index, SIZE* margin) const;
    bool GetChar(int line, int index, std::string* text) const;
    // Lines up to the last that holds a character.
    int GetLineCount() const;
    int GetCharCount(int line) const;
    // In bytes.
    int GetLineLength(int line) const;

    // Null puts the embedded factory back. Motions go back to the factory in place when they are released.
    void SetMotionTextureFactory(IMotionTextureFactory* factory);
    IMotionTextureFactory* GetMotionTextureFactory() const { return m_pFactory; }

    const std::string& GetText() const { return m_Text; }
    const std::vector<STRING_CHAR_INFO>& GetCharInfo() const { return m_Chars; }

private:
    STRING_ATTR_INFO& _Attribute(int line, int column, uint32_t flag);
    const STRING_ATTR_INFO* _FindAttribute(int line, int column) const;
    const STRING_CHAR_INFO* _FindChar(int line, int index) const;
    // Motions of the embedded factory may be kept for _NewMotion instead of released.
    void _DropChars(bool keepOwnMotions);
    CMotionTextureBase* _NewMotion(int kind);
    void _ReleaseReusable();
    // Places the string's characters from the given line and columns on; false when a character could not
    // be made (the caller clears everything).
    bool _Walk(const std::string& text, int line, int byteColumn, int charColumn, std::vector<int>& heights);
    bool _MakeChar(Base::Graphics::Graphics3D::CTextureTextPool* pool, std::string_view text, int line,
                   const STRING_ATTR_INFO* attribute);
    bool _JoinDashes();
    void _Place(const std::vector<int>& heights);
    void _Step(bool showing);
    void _Activate(CMotionTextureBase* motion);
    void _Deactivate();

    CFont m_Font;
    int32_t m_Face = 0;
    int32_t m_Quality = 2;
    int32_t m_FontType = 2;
    POINT m_EdgeSize{2, 2};
    uint32_t m_ShadowColor = 0xFF000000;
    int32_t m_ShadowBright = 255;
    int32_t m_CharInterval = 0;
    int32_t m_LineInterval = 4;
    int32_t m_MaxChars = 40;
    int32_t m_MaxLines = 3;
    int32_t m_ShowKind = 0;
    int32_t m_HideKind = 0;
    int32_t m_ShowTime = 0;
    int32_t m_HideTime = 0;
    int32_t m_ShowDelay = 1;
    int32_t m_HideDelay = 0;
    POINT m_Pos;
    int32_t m_Alpha = 255;
    CMotionTextureFactory m_OwnFactory;
    IMotionTextureFactory* m_pFactory = &m_OwnFactory;

    std::string m_Text;
    int32_t m_PendingBreaks = 0;
    std::vector<STRING_CHAR_INFO> m_Chars;
    std::vector<STRING_ATTR_INFO> m_Attributes;
    std::vector<CMotionTextureBase*> m_Active;
    // The dropped characters' motions, made anew in order by the layout running.
    std::vector<CMotionTextureBase*> m_Reusable;
    size_t m_NextReusable = 0;
    int32_t m_State = 0;
    int32_t m_NextIndex = 0;
    int32_t m_DelayCounter = 0;
    int32_t m_CurrentDelay = 0;
};

} // namespace QuonGameSDK4th::GameBase
