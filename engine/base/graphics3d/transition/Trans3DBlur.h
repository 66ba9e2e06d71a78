// The blur effects: the outgoing picture blurred more and more while the incoming one, blurred less and
// less, fades in over it; through the Gaussian passes on quarter-size pictures, or a stretch blur on
// devices without four texture stages and pixel programs.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DBase.h"
#include "engine/base/graphics3d/transition/Trans3DMosaic.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CTrans3DBlurBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_GOES_COMES; }
    // The outgoing picture plain at progress 0 and below, the incoming one from 1023. On the Gaussian
    // path a frame whose pool textures cannot be had draws nothing and answers true; stage 0 is left with
    // linear filtering. The stretch blur overwrites the captures (the driver captures them again) and
    // answers false when the render target cannot be reached.
    bool DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress) override;

protected:
    // Blurs along the rows, down the columns, or both ways.
    virtual TransMosaicAxis _Axis() = 0;

private:
    bool _DrawGaussian(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress);
    bool _DrawStretched(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress);
};

#define QUON_TRANS3D_BLUR_MEMBER(NAME, AXIS)                                                                 \
    class NAME : public CTrans3DBlurBase {                                                                   \
    protected:                                                                                               \
        TransMosaicAxis _Axis() override { return TransMosaicAxis::AXIS; }                                   \
    };

QUON_TRANS3D_BLUR_MEMBER(CTrans3DBlur1, Width)
QUON_TRANS3D_BLUR_MEMBER(CTrans3DBlur2, Height)
QUON_TRANS3D_BLUR_MEMBER(CTrans3DBlur3, Both)

#undef QUON_TRANS3D_BLUR_MEMBER

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
