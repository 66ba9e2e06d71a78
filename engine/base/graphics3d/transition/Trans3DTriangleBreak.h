// The triangle breaks: a screen picture cut into 64 x 64 cells of two triangles, each triangle tumbling and
// flying away from its place (or, run backwards, into it). The pieces move the same way in every frame: the
// generator is seeded afresh on each draw, so no piece keeps state.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DBase.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DTexture;

inline constexpr uint32_t kTransTriangleBreakSeed = 32143;
inline constexpr int kTransTriangleBreakCell = 64;

// How the pieces of one member fly: away from the centre, the pieces near it farthest (members 1 and 2),
// or each in a random direction, easing out (members 3 and 4).
enum class TransBreakFlight { Radial, Scatter };

struct TransBreakStyle {
    TransBreakFlight flight = TransBreakFlight::Radial;
    uint32_t color = 0xFFFFFFFF;
};

// Draws every piece of the picture at motion value p (0: in place), culling off meanwhile and
// counter-clockwise culling afterwards.
void DrawTriangleBreak(CD3DDevice* device, ITexture* picture, int32_t p, const TransBreakStyle& style);

// One 64 x 64 cell of a break: its top-left corner in the picture, the tile that holds it (null past the
// grid) and the texture coordinates of the cell's edges in that tile.
struct TransBreakCell {
    int left = 0;
    int top = 0;
    CD3DTexture* tile = nullptr;
    float uL = 0.0f;
    float uR = 0.0f;
    float vT = 0.0f;
    float vB = 0.0f;
};

// The cells of a picture row by row (top = 0, 64, ... while below the height), each row left to right (while
// below the width); cells at the right and bottom edges are whole. A cell passes to the next tile column once
// its offset in the tile reaches the tile's image width, a row to the next tile row once it reaches the image
// height of the row's first tile.
class CTransBreakCellWalk {
public:
    explicit CTransBreakCellWalk(ITexture* picture);
    // False after the last cell.
    bool Next(TransBreakCell* cell);

private:
    void _StartRow();

    ITexture* m_pPicture;
    int m_Width = 0;
    int m_Height = 0;
    int m_Left = 0;
    int m_Top = 0;
    int m_TileColumn = 0;
    int m_TileRow = 0;
    int m_OffsetX = 0;
    int m_OffsetY = 0;
    int m_RowHeight = 0;
};

// Triangle half of the cell (0 the upper-left, 1 the lower-right), its corners in the cell through the
// matrix, drawn as a strip of one triangle from the cell's tile in the colour; nothing without a tile.
void DrawTransBreakTriangle(const TransBreakCell& cell, int half, const Platform::Gpu::Matrix& matrix,
                            uint32_t color);

// The radial flight's reach: the half-diagonal of a square as wide as the picture.
float TransBreakRadialReach(int width);
// Where the centre of a cell flies to at p: straight out from the picture's centre (along +x when dx + 1 is
// 0), by what the cell's distance from the centre leaves of the reach, so cells beyond it move inwards.
void TransBreakRadialFlight(int centreX, int centreY, int width, int height, float reach, int32_t p, float* x,
                            float* y);

// Members 1 and 3: the outgoing picture blown apart over the incoming scene; plain below progress 1,
// nothing from 1023.
class CTrans3DTriangleBreakGoesBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_GOES; }
    bool DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) override;

protected:
    virtual TransBreakStyle _Style(int32_t progress) = 0;
};

// Members 2 and 4: the incoming picture assembled over the outgoing scene by the same motion run backwards;
// nothing at 0 and below, plain above 1022.
class CTrans3DTriangleBreakComesBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_COMES; }
    bool DrawComes(CD3DDevice* device, ITexture* comes, int32_t progress) override;

protected:
    virtual TransBreakStyle _Style(int32_t progress) = 0;
};

#define QUON_TRANS3D_BREAK_MEMBER(NAME, BASE)                                                                \
    class NAME : public BASE {                                                                               \
    protected:                                                                                               \
        TransBreakStyle _Style(int32_t progress) override;                                                   \
    };

QUON_TRANS3D_BREAK_MEMBER(CTrans3DTriangleBreak1, CTrans3DTriangleBreakGoesBase)
QUON_TRANS3D_BREAK_MEMBER(CTrans3DTriangleBreakFade1, CTrans3DTriangleBreakGoesBase)
QUON_TRANS3D_BREAK_MEMBER(CTrans3DTriangleBreak2, CTrans3DTriangleBreakComesBase)
QUON_TRANS3D_BREAK_MEMBER(CTrans3DTriangleBreakFade2, CTrans3DTriangleBreakComesBase)
QUON_TRANS3D_BREAK_MEMBER(CTrans3DTriangleBreak3, CTrans3DTriangleBreakGoesBase)
QUON_TRANS3D_BREAK_MEMBER(CTrans3DTriangleBreakFade3, CTrans3DTriangleBreakGoesBase)
QUON_TRANS3D_BREAK_MEMBER(CTrans3DTriangleBreak4, CTrans3DTriangleBreakComesBase)
QUON_TRANS3D_BREAK_MEMBER(CTrans3DTriangleBreakFade4, CTrans3DTriangleBreakComesBase)

#undef QUON_TRANS3D_BREAK_MEMBER

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
