// The static noise: the picture torn into streaks that grow until the middle of the transition, where the
// incoming picture takes over and calms down; 54 along rows, 55 down columns.
#pragma once

#include "engine/base/graphics3d/D3DShader.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/transition/Trans3DBase.h"
#include "engine/base/graphics3d/transition/Trans3DBit.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Math {
class CRandom;
}

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

enum class ZyamiAxis { Rows, Columns };

// The noise texel of no displacement.
inline constexpr uint32_t kZyamiNeutral = 0x80808080;
inline constexpr int kZyamiNoiseRows = 256;

// The strength of the noise at the progress (1..1022): up to 126 before the switch to the incoming
// picture, 127 (rows) or 100 (columns) at it, falling after.
int32_t ZyamiStrength(ZyamiAxis axis, int32_t progress);
// The progress the streak pass gets on the processor path.
int32_t ZyamiPassProgress(int32_t progress);
// Fills the 256 rows of width texels (pitch in bytes) with chains of ramps from j down to -j of random
// height, started at a random phase, in the axis' channel. A strength below 0 counts as 0.
void FillZyamiNoise(Math::CRandom& random, ZyamiAxis axis, int32_t strength, uint8_t* bits, int32_t pitch,
                    int width);

class CTrans3DZyamiZyamiBase : public ITrans3DBase {
public:
    CTrans3DZyamiZyamiBase();
    int GetDrawType() override { return TRANS_DRAW_GOES_COMES; }
    // A displacement program over a noise texture where the device has pixel programs 1.4 and the outgoing
    // picture is one tile; the software streaks otherwise.
    bool DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress) override;

    class ShaderZyami {
    public:
        ShaderZyami();
        virtual ~ShaderZyami() = default;
        CD3DVertexShader m_VertexShader;
        CD3DPixelShader m_PixelShader;
    };

    // Whether the effect takes the shader path for the outgoing picture.
    static bool IsShaderPath(ITexture* goes);

private:
    virtual ZyamiAxis _Axis() = 0;
    // The class's process-wide generator.
    virtual Math::CRandom& _Random() = 0;
    bool _DrawShader(CD3DDevice* device, ITexture* picture, bool incoming, int32_t progress);

    ShaderZyami m_Shader;
    CD3DTexture m_Noise;
    CTransSurfaceRound m_Round;
};

class CTrans3DZyamiZyami1 : public CTrans3DZyamiZyamiBase {
public:
    // Built on first use from the clock's seed and never seeded again.
    static Math::CRandom& Random();

private:
    ZyamiAxis _Axis() override { return ZyamiAxis::Rows; }
    Math::CRandom& _Random() override { return Random(); }
};

class CTrans3DZyamiZyami2 : public CTrans3DZyamiZyamiBase {
public:
    static Math::CRandom& Random();

private:
    ZyamiAxis _Axis() override { return ZyamiAxis::Columns; }
    Math::CRandom& _Random() override { return Random(); }
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
