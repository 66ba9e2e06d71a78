// The aura's fire: one generation of a flame column in a locked texture.
#pragma once

#include "engine/base/graphics3d/D3DTexture.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

// The flame colours of the three kinds as 0xAARRGGBB: the seed band and the hot seeds.
struct AuraFlameColors {
    uint32_t band;
    uint32_t hot;
};
AuraFlameColors GetAuraFlameColors(int32_t kind);

// Seeds row H - 2 (a band placed by the phase and widened by the intensity, and random hot pixels from a
// generator seeded from the clock) and lets every row above rise from the two below it, cooling one
// channel. A8R8G8B8 and A4R4G4B4 textures only; any other format, a texture below 2 rows or one that cannot
// be locked is left as it is. A kind outside 0..2 colours and rises as kind 0.
void GenerateAuraFlame(Base::Graphics::Graphics3D::CD3DTexture* texture, int32_t phase, int32_t intensity,
                       int32_t kind);

// Writes into sum, of the flame's size, what four additions of the flame (SRCCOLOR, ONE; colour white) add
// to each channel: four times c x c / 255, rounded as the device rounds it and held to 255. Added once with
// DrawSumStretch it gives the pixels of the four additions. Both A8R8G8B8; false when either is not, the
// sizes differ or a texture cannot be locked.
bool SumAuraFlameAdditions(Base::Graphics::Graphics3D::CD3DTexture* flame,
                           Base::Graphics::Graphics3D::CD3DTexture* sum);

} // namespace QuonGameSDK4th::GameLibrary
