// Fonts: line splitting, measuring and drawing through the platform's text layer.
#include "engine/base/graphics2d/Font.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextRender.h"

#include <algorithm>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace Gdi = Platform::Gdi;

namespace {

const char* const kFaceNames[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};

std::vector<std::string> SplitLines(const std::string& text) {
    const std::string cleaned = Auxiliary::RemoveCR(text);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < cleaned.size(); ++i) {
        if (Auxiliary::IsSJISLeadByte(static_cast<unsigned char>(cleaned[i]))) {
            ++i;
        } else if (cleaned[i] == '\n') {
            lines.push_back(cleaned.substr(start, i - start));
            start = i + 1;
        }
    }
    lines.push_back(cleaned.substr(std::min(start, cleaned.size())));
    return lines;
}

Gdi::ColorRef ToColorRef(uint32_t argb) {
    return Gdi::MakeColorRef(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                             static_cast<uint8_t>(argb));
}

// A font made from the record, selected into a context for the life of this object.
class CSelectedFont {
public:
    CSelectedFont(const CFont& record, HDC dc) : m_Dc(dc) {
        Gdi::LogFont font;
        font.height = record.m_Height;
        font.width = record.m_Width;
        font.escapement = record.m_Escapement;
        font.weight = record.m_Weight;
        font.italic = record.m_Italic;
        font.underline = record.m_Underline;
        font.strikeOut = record.m_StrikeOut;
        font.charSet = Gdi::kShiftJisCharset;
        font.quality = static_cast<uint8_t>(record.m_Quality);
        font.faceName = record.m_FaceName;
        m_Font = Gdi::CreateFont(font);
        m_Previous = Gdi::SelectObject(m_Dc, m_Font);
    }
    ~CSelectedFont() {
        Gdi::SelectObject(m_Dc, m_Previous);
        Gdi::DeleteObject(m_Font);
    }
    CSelectedFont(const CSelectedFont&) = delete;
    CSelectedFont& operator=(const CSelectedFont&) = delete;

    // The height of a line: the cell of a blank; 0 when no font was made.
    int32_t GetLineHeight() {
        Gdi::TextSize blank;
        return m_Font != nullptr && Gdi::GetTextExtentPoint32(m_Dc, " ", &blank) ? blank.cy : 0;
    }

private:
    HDC m_Dc;
    Gdi::FontHandle m_Font = nullptr;
    Gdi::FontHandle m_Previous = nullptr;
};

} // namespace

CFontInitializer* CFontInitializer::GetInstance() {
    static CFontInitializer instance;
    return &instance;
}

CFont::CFont() : m_FaceName(kFaceNames[0]) {
    CFontInitializer::GetInstance();
}

bool CFont::operator==(const CFont& other) const {
    return m_FaceName == other.m_FaceName && m_Width == other.m_Width && m_Height == other.m_Height &&
           m_Weight == other.m_Weight && m_Escapement == other.m_Escapement && m_Italic == other.m_Italic &&
           m_Underline == other.m_Underline && m_StrikeOut == other.m_StrikeOut &&
           m_Quality == other.m_Quality && m_LineSpacing == other.m_LineSpacing &&
           m_TextColor == other.m_TextColor && m_BackColor == other.m_BackColor &&
           m_Transparent == other.m_Transparent;
}

void CFont::SetFontType(int type) {
    if (type >= 0 && type < static_cast<int>(std::size(kFaceNames))) {
        m_FaceName = kFaceNames[type];
    }
}

SIZE CFont::GetTextExtent(const std::string& text) {
    SIZE extent;
    if (text.empty()) {
        return extent;
    }
    HDC dc = Gdi::CreateCompatibleDC();
    {
        CSelectedFont font(*this, dc);
        const int32_t lineHeight = font.GetLineHeight();
        if (lineHeight > 0) {
            const std::vector<std::string> lines = SplitLines(text);
            for (const std::string& line : lines) {
                Gdi::TextSize size;
                Gdi::GetTextExtentPoint32(dc, line, &size);
                extent.cx = std::max(extent.cx, size.cx);
            }
            extent.cy = static_cast<int32_t>(lines.size()) * (lineHeight + m_LineSpacing);
        }
    }
    Gdi::DeleteDC(dc);
    return extent;
}

bool CFont::DrawText(HDC hdc, const std::string& text) {
    if (text.empty()) {
        return true;
    }
    CSelectedFont font(*this, hdc);
    // Lines step by the measured line height, as GetTextExtent counts them, so that a character height
    // (a negative m_Height) lays lines out downwards too.
    const int32_t lineHeight = font.GetLineHeight();
    if (lineHeight <= 0) {
        return false;
    }
    const Gdi::ColorRef previousText = Gdi::SetTextColor(hdc, ToColorRef(m_TextColor));
    const Gdi::ColorRef previousBack = Gdi::SetBkColor(hdc, ToColorRef(m_BackColor));
    const int previousMode =
        Gdi::SetBkMode(hdc, m_Transparent ? Gdi::kBackgroundTransparent : Gdi::kBackgroundOpaque);
    int32_t y = 0;
    for (const std::string& line : SplitLines(text)) {
        if (!line.empty()) {
            Gdi::TextOut(hdc, 0, y, line);
        }
        y += lineHeight + m_LineSpacing;
    }
    Gdi::SetBkMode(hdc, previousMode);
    Gdi::SetBkColor(hdc, previousBack);
    Gdi::SetTextColor(hdc, previousText);
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
