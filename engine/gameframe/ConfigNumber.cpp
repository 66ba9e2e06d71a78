// The glyph display of numbers.
#include "engine/gameframe/ConfigNumber.h"

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {

// Only notes the description; the picture appears after the next Load.
void CConfigNumber::SetGlyph(int index, const std::string& picture, int cols, int rows, int column, int row) {
    if (index < 0 || index >= kGlyphCount) {
        return;
    }
    Glyph& glyph = m_Glyphs[static_cast<size_t>(index)];
    glyph.picture = picture;
    glyph.cols = cols;
    glyph.rows = rows;
    glyph.column = column;
    glyph.row = row;
}

// Starts with Release, so a second call does not keep the earlier pictures. Glyphs that name the
// same picture each load it and each give it back.
void CConfigNumber::Load() {
    Release();
    if (m_Pool == nullptr) {
        return;
    }
    for (Glyph& glyph : m_Glyphs) {
        if (glyph.picture.empty()) {
            continue;
        }
        glyph.texture = m_Pool->Load(glyph.picture, true);
        glyph.grid.m_pTexture = glyph.texture;
        glyph.grid.m_Cols = glyph.cols;
        glyph.grid.m_Rows = glyph.rows;
    }
}

void CConfigNumber::Release() {
    for (Glyph& glyph : m_Glyphs) {
        if (glyph.texture != nullptr && m_Pool != nullptr) {
            m_Pool->Release(glyph.texture);
        }
        // The grid holds the same pointer and is cleared with it; a null texture is also what
        // IsGlyphLoaded goes by, so DrawGlyph stops before it touches the grid.
        glyph.texture = nullptr;
        glyph.grid.m_pTexture = nullptr;
    }
}

void CConfigNumber::DrawGlyph(int glyph, int alpha, int x, int y) {
    // Digits of a negative value, or a place past the slots, come here out of range.
    if (!IsGlyphLoaded(glyph)) {
        return;
    }
    Glyph& slot = m_Glyphs[static_cast<size_t>(glyph)];
    // Clamped so that the shift fills only the top byte: 128 gives 0x80FFFFFF, the picture's own
    // colours at about half opacity.
    const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    slot.grid.Draw(slot.column, slot.row, static_cast<float>(x), static_cast<float>(y),
                   (a << 24) | 0x00FFFFFFu);
}

} // namespace QuonGameSDK4th::GameFrameWithScript
