// The zoom and rotate-zoom effects: one or both screen pictures drawn through a matrix about the screen's
// centre, the scale, spin and tumble worked out from the progress alone.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DBase.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// How one picture is drawn at one progress. Angles are steps of the 512-step sine table.
struct TransZoomPose {
    float scale = 1.0f;
    bool spin = false; // turned about Z by spinSteps
    int32_t spinSteps = 0;
    bool tumble = false; // also turned about X before the spin and about Y after it
    int32_t tumbleX = 0;
    int32_t tumbleY = 0;
    uint32_t color = 0xFFFFFFFF;
    bool linear = false;
};

// The sine-table sine of k steps (k & 511).
float TransSin(int32_t steps);
float TransCos(int32_t steps);
// Turns by a sine-table angle about X, Y or Z, in the row-vector convention.
Platform::Gpu::Matrix TransRotationX(int32_t steps);
Platform::Gpu::Matrix TransRotationY(int32_t steps);
Platform::Gpu::Matrix TransRotationZ(int32_t steps);
// The spin of a value v: sin(v / 8) x 1024 in whole steps, up to two turns, slowing at the end.
int32_t TransSpinSteps(int32_t value);
// The centre of a width x height picture to the origin, the pose's rotations, then its scale with the way
// back to the centre in the same matrix.
Platform::Gpu::Matrix MakeTransZoomMatrix(int width, int height, const TransZoomPose& pose);

// The members that draw the outgoing picture (draw type 1): plain below progress 1, nothing from 1023.
class CTrans3DZoomGoesBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_GOES; }
    bool DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) override;

protected:
    virtual TransZoomPose _Pose(int32_t progress) = 0;
};

// The members that draw the incoming picture (draw type 2): nothing at 0 and below, plain above 1022.
class CTrans3DZoomComesBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_COMES; }
    bool DrawComes(CD3DDevice* device, ITexture* comes, int32_t progress) override;

protected:
    virtual TransZoomPose _Pose(int32_t progress) = 0;
};

#define QUON_TRANS3D_ZOOM_MEMBER(NAME, BASE)                                                                 \
    class NAME : public BASE {                                                                               \
    protected:                                                                                               \
        TransZoomPose _Pose(int32_t progress) override;                                                      \
    };

// The new picture grows from the centre (scale sin(a / 8), point sampling); the fade also fades it in.
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DZoom1, CTrans3DZoomComesBase)
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DZoomFade1, CTrans3DZoomComesBase)
// The old picture shrinks into the centre; the fade also fades it out.
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DZoom2, CTrans3DZoomGoesBase)
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DZoomFade2, CTrans3DZoomGoesBase)
// Growing or shrinking linearly while spinning two turns; members 3 and 4 also tumble about X and Y.
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DRotateZoom1, CTrans3DZoomComesBase)
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DRotateZoomFade1, CTrans3DZoomComesBase)
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DRotateZoom2, CTrans3DZoomGoesBase)
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DRotateZoomFade2, CTrans3DZoomGoesBase)
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DRotateZoom3, CTrans3DZoomComesBase)
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DRotateZoomFade3, CTrans3DZoomComesBase)
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DRotateZoom4, CTrans3DZoomGoesBase)
QUON_TRANS3D_ZOOM_MEMBER(CTrans3DRotateZoomFade4, CTrans3DZoomGoesBase)

#undef QUON_TRANS3D_ZOOM_MEMBER

// Both pictures: the old one grows from 1 to 1.5 while the new one shrinks from 1.5 to 1 and fades in over
// it, linearly filtered.
class CTrans3DZoom3 : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_GOES_COMES; }
    bool DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress) override;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
