// The text surface: one string rendered in one of nine styles, its coverage in the alpha plane and its
// colours in the pixels.
#pragma once

#include "engine/base/graphics2d/Font.h"
#include "engine/base/graphics2d/ProxySurface.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

inline constexpr int TEXT_STYLE_PLAIN = 0;
inline constexpr int TEXT_STYLE_SHADOW = 1;
inline constexpr int TEXT_STYLE_COUNT = 9;

// Style 0 is the plain text, rendered at 1, 2 or 4 times the size for quality levels 0, 1 and 2 and
// averaged down. Style 1 puts a shadow in the edge colour at the shadow offset; styles 2 to 8 put four
// copies in the edge colour around the text (edges), some of them cut off by the surface's border so that
// pieces of a run join. Styles 4 and 7 are one pixel narrower than the text itself.
class CTextSurface : public ISurface {
public:
    // The font's text colour starts white.
    CTextSurface();
    ~CTextSurface() override;

    // Forgets text, style, level, margins, format and flag; font, colours, offset and opacity stay.
    void Release() override;
    bool IsCreated() override;
    bool IsColorKeyEnabled() override;
    bool HasAlphaPlane() override;
    SIZE GetSize() override;
    int32_t GetFormat() override;
    HBITMAP GetHBitmap() override;
    int GetSurfaceType() override;
    HDC GetDC() override;
    void ReleaseDC() override;
    bool Lock() override;
    void Unlock() override;
    uint8_t* GetBits() override;
    uint8_t* GetAlphaBits() override;
    int32_t GetPitch() override;
    int32_t GetAlphaPitch() override;
    // Renders the kept text again; false when there is none.
    bool Restore() override;

    // False, and released, for empty text, a style above 8, a level outside 0..2, or surfaces that cannot
    // be made. format is the pixel format of the result; needDC asks for one GDI can draw into.
    virtual bool Create(const std::string& text, int style, int level, int32_t format, bool needDC);
    virtual void SetTextColor(uint32_t argb);
    virtual void SetShadowOffset(int x, int y);
    virtual void SetEdgeColor(uint32_t argb);
    // 0..255.
    virtual void SetEdgeAlpha(int alpha);
    virtual uint32_t GetTextColor();
    virtual POINT GetShadowOffset();
    virtual uint32_t GetEdgeColor();
    virtual int GetEdgeAlpha();
    // What the style added around the text.
    virtual SIZE GetMargin();

    // The font the text is rendered with.
    CFont& GetFont() { return m_Font; }
    const std::string& GetText() const { return m_Text; }

private:
    bool _CreatePlain(const std::string& text, int level, int32_t format, bool needDC);
    bool _CreateStyled(const std::string& text, int style, int level, int32_t format, bool needDC);

    CFont m_Font;
    std::string m_Text;
    int m_Style = 0;
    int m_Level = 0;
    uint32_t m_EdgeColor = 0xFF000000;
    int m_ShadowX = 2;
    int m_ShadowY = 2;
    int m_EdgeAlpha = 255;
    int m_MarginX = 0;
    int m_MarginY = 0;
    CSurface m_Surface;
    int32_t m_Format = 0;
    bool m_NeedDC = false;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
