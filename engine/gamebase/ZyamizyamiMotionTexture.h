// The noise-distortion motions: the picture comes out of and goes back into a torn television image, rows
// pushed sideways (42) or columns up and down (43), through a displacement program over a noise texture or,
// without pixel programs 1.4, through the processor streaks.
#pragma once

#include "engine/base/math/MathHelpers.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Math {
class CRandom;
}
namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
class CD3DDeviceCaps;
class ITexture;
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

namespace QuonGameSDK4th::GameBase {

using Matrix = Base::Math::Matrix;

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
Base::Math::Vector3 ProjectNoiseVertex(float x, float y, int width, int height, const Matrix* world);
// The displacement program needs two blend stages and pixel programs 1.4.
bool IsZyamizyamiShaderPath(Base::Graphics::Graphics3D::CD3DDeviceCaps* caps);

// The generator of the axis' motions, seeded through the clock seed when first used and kept to the end of
// the program; tests seed it again to repeat the noise.
Base::Math::CRandom& ZyamizyamiRandom(ZyamizyamiAxis axis);

// One frame of the motion at value a (0..256) of the picture's source rectangle placed at pos after the
// matrix: nothing at 0 or below or without a picture or device, the plain picture at opacity a x alpha / 256
// from 255, the distorted one otherwise. The distortion keeps the picture's own opacity.
void DrawZyamizyami(ZyamizyamiAxis axis, Base::Graphics::Graphics3D::ITexture* texture, int32_t a,
                    const Base::Math::Rect& source, const Base::Math::Point& pos, int32_t alpha,
                    const Matrix* matrix);

} // namespace QuonGameSDK4th::GameBase
