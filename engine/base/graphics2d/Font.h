// Fonts: a font description with its colours that measures and draws multi-line Shift-JIS text, and the
// process-wide font initializer.
#pragma once

#include "engine/base/graphics2d/GdiHandle.h"
#include "engine/base/graphics2d/Geometry.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// The system's text layer always draws smoothed glyphs, so there is no machine setting to switch on while
// the program runs and give back at exit; the object only marks that fonts are in use.
class CFontInitializer {
public:
    static CFontInitializer* GetInstance();

    CFontInitializer(const CFontInitializer&) = delete;
    CFontInitializer& operator=(const CFontInitializer&) = delete;
    virtual ~CFontInitializer() = default;

private:
    CFontInitializer() = default;
};

inline constexpr int FONT_QUALITY_ANTIALIASED = 4;

// A plain record: callers set the fields directly. Every measurement and drawing makes a font from the
// fields (Shift-JIS character set) and deletes it again. Lines end at "\n"; "\r" is ignored, and the byte
// after a Shift-JIS lead byte never ends a line.
class CFont {
public:
    // Builds the font initializer when it is the first font.
    CFont();
    CFont(const CFont&) = default;
    CFont& operator=(const CFont&) = default;
    virtual ~CFont() = default;

    // All fields equal, the face name byte for byte.
    bool operator==(const CFont& other) const;

    // 0 "ＭＳ ゴシック", 1 "ＭＳ Ｐゴシック", 2 "ＭＳ 明朝", 3 "ＭＳ Ｐ明朝"; any other type leaves the face.
    void SetFontType(int type);

    // The widest line by the number of lines times (line height + line spacing), the spacing counted after
    // the last line too. {0, 0} for empty text or when no font can be made.
    SIZE GetTextExtent(const std::string& text);

    // Draws the lines from the context's top-left corner one line height + line spacing apart; empty lines
    // are skipped but still take their place. True for empty text; false when no font can be made.
    bool DrawText(HDC hdc, const std::string& text);

    std::string m_FaceName;
    // 0: the face's own proportions.
    int32_t m_Width = 0;
    // > 0 the cell's height, < 0 the character height.
    int32_t m_Height = 12;
    int32_t m_Weight = 0;
    // Tenths of a degree, for the escapement and the orientation alike.
    int32_t m_Escapement = 0;
    bool m_Italic = false;
    bool m_Underline = false;
    bool m_StrikeOut = false;
    int32_t m_Quality = FONT_QUALITY_ANTIALIASED;
    // Extra pixels between lines.
    int32_t m_LineSpacing = 0;
    uint32_t m_TextColor = 0xFF000000;
    uint32_t m_BackColor = 0xFFFFFFFF;
    bool m_Transparent = false;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
