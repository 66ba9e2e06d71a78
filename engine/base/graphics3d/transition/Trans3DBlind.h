// The blinds: the incoming picture revealed strip by strip over the outgoing scene, every strip opening at
// once (members 1 and 2) or sixteen bands opening one after another from one side (members 3 to 6).
#pragma once

#include "engine/base/graphics3d/transition/Trans3DBase.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

inline constexpr int kTransBlindStrip = 32;
inline constexpr int kTransBlindBands = 16;

// Which way the strips lie and open: each opens from the named edge.
enum class TransBlindKind {
    Rows,            // 32-pixel strips, each opening downward
    Columns,         // 32-pixel strips, each opening rightward
    BandsFromTop,    // bands opening downward, the top one first
    BandsFromLeft,   // bands opening rightward, the left one first
    BandsFromBottom, // bands opening upward, the bottom one first
    BandsFromRight,  // bands opening leftward, the right one first
};

// Draws the strips of the incoming picture at progress 1..1022. False when the bands stop before the last
// one, or when a banded picture is 15 pixels or less across its cut.
bool DrawBlind(ITexture* picture, TransBlindKind kind, int32_t progress, uint32_t color);

// Every blind draws the incoming picture: nothing at progress 0 and below, plain above 1022.
class CTrans3DBlindBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_COMES; }
    bool DrawComes(CD3DDevice* device, ITexture* comes, int32_t progress) override;

protected:
    virtual TransBlindKind _Kind() = 0;
    // The fading members draw the strips with alpha progress / 4.
    virtual bool _Fades() = 0;
};

#define QUON_TRANS3D_BLIND_MEMBER(NAME, KIND, FADES)                                                         \
    class NAME : public CTrans3DBlindBase {                                                                  \
    protected:                                                                                               \
        TransBlindKind _Kind() override { return TransBlindKind::KIND; }                                     \
        bool _Fades() override { return FADES; }                                                             \
    };

QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlind1, Rows, false)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlindFade1, Rows, true)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlind2, Columns, false)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlindFade2, Columns, true)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlind3, BandsFromTop, false)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlindFade3, BandsFromTop, true)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlind4, BandsFromLeft, false)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlindFade4, BandsFromLeft, true)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlind5, BandsFromBottom, false)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlindFade5, BandsFromBottom, true)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlind6, BandsFromRight, false)
QUON_TRANS3D_BLIND_MEMBER(CTrans3DBlindFade6, BandsFromRight, true)

#undef QUON_TRANS3D_BLIND_MEMBER

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
