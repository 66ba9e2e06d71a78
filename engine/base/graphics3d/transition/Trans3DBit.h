// The dissolves, which fade the outgoing picture in 4 x 4 pixel patterns worked on the processor, and the
// processor round they share with the static noise.
#pragma once

#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/transition/Trans3DBase.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {
class ISurface;
}

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// A processor pass from a source surface into a destination one, as the software transition passes take it.
using TransSurfacePass = bool (*)(Graphics2D::ISurface* source, Graphics2D::ISurface* destination, bool flag,
                                  int32_t progress, int32_t x, int32_t y);

// The processor round of an effect. Its surface and texture are kept from frame to frame (they are a
// frame's size each, and fresh ones cost a clear of their own before they are written).
class CTransSurfaceRound {
public:
    // Reads the picture back into a surface of its format, runs the pass at the progress into a cleared
    // texture of the picture's size in textureFormat and draws that texture at (0, 0). False, drawing
    // nothing, when any step before the draw fails.
    bool Draw(ITexture* picture, int32_t textureFormat, TransSurfacePass pass, int32_t progress);

private:
    // As asked: the device may have made them in a stand-in format.
    int32_t m_SurfaceFormat = 0;
    int32_t m_TextureFormat = 0;
    CD3DSurface m_Surface;
    CD3DTexture m_Texture;
};

// The outgoing picture through the pass at 1024 - progress over the incoming scene.
class CTrans3DBitBase : public ITrans3DBase {
public:
    int GetDrawType() override { return TRANS_DRAW_GOES; }
    bool DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) override;

private:
    virtual TransSurfacePass _Pass() = 0;

    CTransSurfaceRound m_Round;
};

// Ordered 4 x 4 pattern.
class CTrans3DBit1 : public CTrans3DBitBase {
    TransSurfacePass _Pass() override;
};
// Spiral 4 x 4 pattern.
class CTrans3DBit2 : public CTrans3DBitBase {
    TransSurfacePass _Pass() override;
};
// 4 x 4 blocks with random thresholds.
class CTrans3DBit3 : public CTrans3DBitBase {
    TransSurfacePass _Pass() override;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
