// Fonts made from descriptions, and their selection into contexts.
#include "platform/gdi/Font.h"

#include "platform/gdi/FontObject.h"
#include "platform/gdi/GuiResources.h"
#include "platform/text/ShiftJis.h"

#include <new>

namespace Platform::Gdi {
namespace {

constexpr int32_t kFirstBoldWeight = 600;
// A larger em would make glyph images of hundreds of megabytes.
constexpr double kMaxPixelsPerEm = 4096;

// The four faces the engine names, and the IPA faces drawn to the same design.
std::string FamilyFor(const std::string& faceName) {
    const std::string name = Text::ShiftJisToUtf8(faceName);
    static const std::pair<const char*, const char*> kFaces[] = {
        {u8"ＭＳ ゴシック", "IPAGothic"},
        {u8"ＭＳ Ｐゴシック", "IPAPGothic"},
        {u8"ＭＳ 明朝", "IPAMincho"},
        {u8"ＭＳ Ｐ明朝", "IPAPMincho"},
    };
    for (const auto& [windowsName, family] : kFaces) {
        if (name == windowsName) {
            return family;
        }
    }
    return name;
}

} // namespace

void PrepareFonts() {
    CFontLibrary::GetInstance();
}

FontHandle CreateFont(const LogFont& font) {
    CFontLibrary& library = CFontLibrary::GetInstance();
    std::lock_guard<std::mutex> lock(library.GetMutex());
    FaceMatch match;
    if (!library.Match(FamilyFor(font.faceName), font.charSet == kShiftJisCharset, font.weight, font.italic,
                       &match)) {
        return nullptr;
    }
    auto made = std::shared_ptr<CFontObject>(new (std::nothrow) CFontObject);
    if (made == nullptr) {
        return nullptr;
    }
    const bool synthesiseBold = font.weight >= kFirstBoldWeight && !match.bold;
    made->face = match.face;
    made->metrics = ComputeFontMetrics(ReadFaceDesign(match.face), font.height, font.width, synthesiseBold);
    if (made->metrics.pixelsPerEmX > kMaxPixelsPerEm || made->metrics.pixelsPerEmY > kMaxPixelsPerEm) {
        return nullptr;
    }
    made->synthesiseItalic = font.italic && !match.italic;
    made->underline = font.underline;
    made->strikeOut = font.strikeOut;
    made->escapement = font.escapement;
    made->monochrome = font.quality == kNonAntialiasedQuality;
    made->self = made;
    CountGdiObject(1);
    return made.get();
}

bool DeleteObject(FontHandle font) {
    if (font == nullptr) {
        return false;
    }
    CountGdiObject(-1);
    font->self.reset();
    return true;
}

FontHandle SelectObject(DeviceContext dc, FontHandle font) {
    if (dc == nullptr) {
        return nullptr;
    }
    // A font deleted while selected goes with this deselection, so it is not handed back.
    FontHandle previous = dc->font != nullptr && dc->font->self != nullptr ? dc->font.get() : nullptr;
    dc->font = font != nullptr ? font->self : nullptr;
    return previous;
}

bool GetTextMetrics(DeviceContext dc, TextMetrics* metrics) {
    if (dc == nullptr || dc->font == nullptr || metrics == nullptr) {
        return false;
    }
    const FontMetrics& m = dc->font->metrics;
    metrics->height = m.height;
    metrics->ascent = m.ascent;
    metrics->descent = m.descent;
    metrics->internalLeading = m.internalLeading;
    metrics->averageCharWidth = m.averageWidth;
    return true;
}

} // namespace Platform::Gdi
