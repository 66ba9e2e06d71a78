// The noise-distortion motions: the picture comes out of and goes back into a torn television image, rows
// pushed sideways (42) or columns up and down (43), through a displacement program over a noise texture or,
// without pixel programs 1.4, through the processor streaks.
#pragma once

#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/CounterMotionTexture.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Math {
class CRandom;
}
namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
class CD3DDeviceCaps;
}

namespace QuonGameSDK4th::GameBase {

enum class ZyamizyamiAxis { Rows, Columns };

inline constexpr int kZyamizyamiNoiseRows = 256;

// The half-width bound of the noise ramps at motion value a (1..254): 126 down to 0 for rows, half that for
// columns.
int32_t ZyamizyamiAmplitude(ZyamizyamiAxis axis, int32_t a);
// Fills the 256 rows of width texels (pitch in bytes) with ramps from +j down to -j of random half-width j
// below the amplitude, after a random delay at each row's start; the rows' displacement sits in red, the
// columns' in green, every other channel at 128. Rows of a width below 1 are left as they are.
void FillZyamizyamiNoise(Base::Math::CRandom& random, ZyamizyamiAxis axis, int32_t a, uint8_t* bits,
                         int32_t pitch, int width);
// A corner of the shader quad through the world matrix, pulled towards the far corner (width, height) by
// its depth; a flat world gives the transformed point with z = 1.
Base::Math::Vector3 ProjectNoiseVertex(float x, float y, int width, int height,
                                       const Base::Math::Matrix* world);
// The displacement program needs two blend stages and pixel programs 1.4.
bool IsZyamizyamiShaderPath(Base::Graphics::Graphics3D::CD3DDeviceCaps* caps);

// Kinds 42 and 43: one counter A from 0 to 256 over the motion time. At 0 nothing is drawn, from 255 the
// plain picture at opacity a x alpha / 256, in between the distorted picture at the picture's own opacity,
// its displacement dying away as a grows. The hide is the show backwards. The texture filter is left as it
// is.
class CZyamizyamiMotionTexture : public CCounterMotionTexture {
public:
    void DrawShowing(const Matrix* matrix) override;

protected:
    explicit CZyamizyamiMotionTexture(ZyamizyamiAxis axis);

private:
    const ZyamizyamiAxis m_Axis;
};

class CZyamizyami1MotionTexture : public CZyamizyamiMotionTexture {
public:
    CZyamizyami1MotionTexture();
    // The noise generator of the kind, seeded through the clock seed when first used and kept to the end of
    // the program; tests seed it again to repeat the noise.
    static Base::Math::CRandom& Random();
};

class CZyamizyami2MotionTexture : public CZyamizyamiMotionTexture {
public:
    CZyamizyami2MotionTexture();
    static Base::Math::CRandom& Random();
};

} // namespace QuonGameSDK4th::GameBase
