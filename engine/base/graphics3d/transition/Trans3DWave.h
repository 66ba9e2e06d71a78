// The waves: 4-pixel strips of a screen picture shifted sideways (rows) or up and down (columns) along a
// sine wave whose amplitude follows the progress.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DBase.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

inline constexpr int kTransWaveStrip = 4;

// Rows moved sideways (members 1 to 3) or columns moved up and down (members 4 to 6).
enum class TransWaveAxis { Rows, Columns };

// The strip's shift: the sine-table entry at the index times the amplitude, in whole pixels.
int32_t TransWaveShift(int32_t index, int32_t amplitude);

// Members 1 and 4: the outgoing picture waving and fading out over the incoming scene; plain below progress
// 1, nothing from 1023.
class CTrans3DWaveGoesBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_GOES; }
    bool DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) override;

protected:
    virtual TransWaveAxis _Axis() = 0;
};

// Members 2 and 5: the incoming picture calming and fading in over the outgoing scene; nothing at 0 and
// below, plain above 1022.
class CTrans3DWaveComesBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_COMES; }
    bool DrawComes(CD3DDevice* device, ITexture* comes, int32_t progress) override;

protected:
    virtual TransWaveAxis _Axis() = 0;
};

// Members 3 and 6: both pictures shifted alike on black, the new one fading in over the old, the wave
// strongest halfway; the outgoing picture plain below 1, the incoming one above 1022.
class CTrans3DWaveBothBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_GOES_COMES; }
    bool DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress) override;

protected:
    virtual TransWaveAxis _Axis() = 0;
};

#define QUON_TRANS3D_WAVE_MEMBER(NAME, BASE, AXIS)                                                           \
    class NAME : public BASE {                                                                               \
    protected:                                                                                               \
        TransWaveAxis _Axis() override { return TransWaveAxis::AXIS; }                                       \
    };

QUON_TRANS3D_WAVE_MEMBER(CTrans3DWave1, CTrans3DWaveGoesBase, Rows)
QUON_TRANS3D_WAVE_MEMBER(CTrans3DWave2, CTrans3DWaveComesBase, Rows)
QUON_TRANS3D_WAVE_MEMBER(CTrans3DWave3, CTrans3DWaveBothBase, Rows)
QUON_TRANS3D_WAVE_MEMBER(CTrans3DWave4, CTrans3DWaveGoesBase, Columns)
QUON_TRANS3D_WAVE_MEMBER(CTrans3DWave5, CTrans3DWaveComesBase, Columns)
QUON_TRANS3D_WAVE_MEMBER(CTrans3DWave6, CTrans3DWaveBothBase, Columns)

#undef QUON_TRANS3D_WAVE_MEMBER

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
