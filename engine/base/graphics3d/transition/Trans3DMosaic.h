// The mosaics: the outgoing picture pixelated more and more, then the incoming one less and less, or both
// at once under a cross-fade. The blocks are made by drawing a picture shrunk, copying the shrunk image back
// into the picture and drawing that enlarged with point sampling.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DBase.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DSurface;

// Which sides of a block grow: blocks 1 pixel high, 1 pixel wide, or square.
enum class TransMosaicAxis { Width, Height, Both };

// Draws with both pictures, overwriting their captures (the driver captures them again next frame).
class CTrans3DMosaicBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_GOES_COMES; }
    // The outgoing picture plain at progress 0 and below, the incoming one from 1023; false when the
    // render target cannot be reached.
    bool DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress) override;

protected:
    virtual TransMosaicAxis _Axis() = 0;
    // The fading members pixelate both pictures and fade the new one in over the old.
    virtual bool _Fades() = 0;
};

#define QUON_TRANS3D_MOSAIC_MEMBER(NAME, AXIS, FADES)                                                        \
    class NAME : public CTrans3DMosaicBase {                                                                 \
    protected:                                                                                               \
        TransMosaicAxis _Axis() override { return TransMosaicAxis::AXIS; }                                   \
        bool _Fades() override { return FADES; }                                                             \
    };

QUON_TRANS3D_MOSAIC_MEMBER(CTrans3DMosaic1, Width, false)
QUON_TRANS3D_MOSAIC_MEMBER(CTrans3DMosaicFade1, Width, true)
QUON_TRANS3D_MOSAIC_MEMBER(CTrans3DMosaic2, Height, false)
QUON_TRANS3D_MOSAIC_MEMBER(CTrans3DMosaicFade2, Height, true)
QUON_TRANS3D_MOSAIC_MEMBER(CTrans3DMosaic3, Both, false)
QUON_TRANS3D_MOSAIC_MEMBER(CTrans3DMosaicFade3, Both, true)

#undef QUON_TRANS3D_MOSAIC_MEMBER

// Both pictures shrunk into the target's corner and copied back, the outgoing one by oldBlock and the
// incoming one by newBlock along the axis; then the outgoing one enlarged over the screen and the incoming
// one over it at the progress's alpha. The stage's filter decides between blocks and smears.
void DrawTransShrunkPair(CD3DSurface* target, ITexture* goes, ITexture* comes, TransMosaicAxis axis,
                         int oldBlock, int newBlock, int32_t progress);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
