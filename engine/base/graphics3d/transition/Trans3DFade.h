// The plain effects: none, the cross-fade, and the colour flash with and without fade, with the flash
// colour record the talk engine writes before it starts a flash.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DBase.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// Process-wide; written on the game thread only.
struct FlushColorSettings {
    uint32_t color = 0xFFFFFFFF;     // the plain flash, ARGB
    uint32_t fadeColor = 0xFFFFFFFF; // what the fading flash last filled with
    int32_t red = 255;               // the fading flash's colour, one byte value each
    int32_t green = 255;
    int32_t blue = 255;
};

FlushColorSettings& GetFlushColorSettings();

class CTrans3DNone : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_NONE; }
    // Draws nothing: the incoming scene shows at once.
    bool DrawNone(CD3DDevice* device, int32_t progress) override;
};

class CTrans3DFade : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_GOES; }
    // The outgoing picture over the incoming scene with alpha 255 - progress / 4; plain at 0 and below,
    // nothing above 1022.
    bool DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) override;
};

class CTrans3DFlush : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_NONE; }
    // The whole target cleared to the flash colour, whatever the progress.
    bool DrawNone(CD3DDevice* device, int32_t progress) override;
};

class CTrans3DFlushFade : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_NONE; }
    // The level (0..255 of the fade form) is the alpha of the flash colour blended over the whole back
    // buffer; the colour used is kept in the settings.
    bool DrawNone(CD3DDevice* device, int32_t level) override;
};

// The draw colours of the effects: opaque white with the alpha a / 4, or 255 - a / 4.
inline uint32_t TransAlphaColor(int32_t progress) {
    return static_cast<uint32_t>(progress >> 2) << 24 | 0xFFFFFF;
}
inline uint32_t TransInverseAlphaColor(int32_t progress) {
    return static_cast<uint32_t>(255 - (progress >> 2)) << 24 | 0xFFFFFF;
}
inline constexpr uint32_t kTransPlainColor = 0xFFFFFFFF;

// The end rules of the effects: each answers whether the progress lies at an end of the transition, having
// then drawn what the rule shows there, so that the effect has nothing more to draw.
// The outgoing picture: plain below 1, nothing from 1023.
bool DrawTransGoesEnd(ITexture* goes, int32_t progress);
// The incoming picture: nothing at 0 and below, plain above 1022.
bool DrawTransComesEnd(ITexture* comes, int32_t progress);
// Both pictures: the outgoing one plain below 1, the incoming one plain above 1022.
bool DrawTransBothEnd(ITexture* goes, ITexture* comes, int32_t progress);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
