// A display of numbers drawn from glyph pictures: each glyph one cell of a picture seen as a grid.
#pragma once

#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/TexturePool.h"

#include <array>
#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

// Glyphs 0-9 are the digits; callers may use further slots for signs of their own. Game thread only.
class CConfigNumber {
public:
    static constexpr int kGlyphCount = 200;

    explicit CConfigNumber(GameBase::CTexturePool* pool) : m_Pool(pool) {}
    CConfigNumber(const CConfigNumber&) = delete;
    CConfigNumber& operator=(const CConfigNumber&) = delete;
    ~CConfigNumber() { Release(); }

    // An index outside the slots is ignored; an empty picture name leaves the glyph out.
    void SetGlyph(int index, const std::string& picture, int cols, int rows, int column, int row);
    // Each named picture from the pool with the colour key on; one that does not load leaves its glyph out.
    void Load();
    // The pictures go back to the pool; the names stay.
    void Release();
    // A glyph outside the slots, or one left out, draws nothing.
    void DrawGlyph(int glyph, int alpha, int x, int y);
    bool IsGlyphLoaded(int glyph) const {
        return glyph >= 0 && glyph < kGlyphCount && m_Glyphs[static_cast<size_t>(glyph)].texture != nullptr;
    }

private:
    struct Glyph {
        std::string picture;
        int cols = 1;
        int rows = 1;
        int column = 0;
        int row = 0;
        GameBase::CTexturePool::CTextureMulti* texture = nullptr;
        GameBase::CDivideTexture grid;
    };

    GameBase::CTexturePool* m_Pool;
    std::array<Glyph, kGlyphCount> m_Glyphs;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
