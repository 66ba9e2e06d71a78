// The pixel metrics of a font.
#include "platform/gdi/FontMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Platform::Gdi {
namespace {

// Bold is synthesised by thickening every stem by a 24th of the em, as a bold design roughly does.
constexpr double kEmboldenPerEm = 1.0 / 24.0;

int32_t Scale(int32_t units, double pixelsPerEm, int32_t unitsPerEm) {
    return static_cast<int32_t>(std::lround(units * pixelsPerEm / unitsPerEm));
}

// The descent is rounded up, so that the descenders of small sizes stay inside the cell.
int32_t RoundUp(double pixels) {
    return static_cast<int32_t>(std::ceil(pixels - 1e-9));
}

} // namespace

FontMetrics ComputeFontMetrics(const FaceDesign& face, int32_t height, int32_t width, bool synthesiseBold) {
    FontMetrics m;
    const int32_t em = std::max(face.unitsPerEm, 1);
    const int32_t cellUnits = std::max(face.ascender + face.descender, 1);
    const int32_t requested = height == 0 ? kDefaultFontHeight : height;
    if (requested > 0) {
        m.pixelsPerEmY = static_cast<double>(requested) * em / cellUnits;
        m.descent = std::min(RoundUp(static_cast<double>(requested) * face.descender / cellUnits), requested);
        m.ascent = requested - m.descent;
    } else {
        m.pixelsPerEmY = -static_cast<double>(requested);
        m.ascent = Scale(face.ascender, m.pixelsPerEmY, em);
        m.descent = RoundUp(face.descender * m.pixelsPerEmY / em);
    }
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - static_cast<int32_t>(std::lround(m.pixelsPerEmY)));

    const int32_t averageUnits = face.averageWidth > 0 ? face.averageWidth : em / 2;
    m.pixelsPerEmX = width != 0 ? static_cast<double>(std::abs(width)) * em / averageUnits : m.pixelsPerEmY;
    m.averageWidth = Scale(averageUnits, m.pixelsPerEmX, em);
    m.emboldenPixels = synthesiseBold ? m.pixelsPerEmY * kEmboldenPerEm : 0.0;

    m.underlineThickness = std::max(1, Scale(face.underlineThickness, m.pixelsPerEmY, em));
    const int32_t lowest = m.descent - m.underlineThickness;
    m.underlineOffset = std::min(Scale(-face.underlineTop, m.pixelsPerEmY, em), lowest);
    m.underlineOffset = lowest >= 0 ? std::max(m.underlineOffset, 0) : lowest;
    m.strikeoutThickness = face.strikeoutThickness > 0
                               ? std::max(1, Scale(face.strikeoutThickness, m.pixelsPerEmY, em))
                               : m.underlineThickness;
    m.strikeoutOffset =
        face.strikeoutTop > 0 ? Scale(face.strikeoutTop, m.pixelsPerEmY, em) : m.ascent * 3 / 8;
    return m;
}

} // namespace Platform::Gdi
