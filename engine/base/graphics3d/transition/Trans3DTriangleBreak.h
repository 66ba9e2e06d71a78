// The triangle breaks: a screen picture cut into 64 x 64 cells of two triangles, each triangle tumbling and
// flying away from its place (or, run backwards, into it). The pieces move the same way in every frame: the
// generator is seeded afresh on each draw, so no piece keeps state.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DBase.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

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
