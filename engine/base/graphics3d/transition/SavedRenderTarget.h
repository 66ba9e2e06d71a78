// The render target, depth buffer and viewport of a moment, for drawing elsewhere and coming back.
#pragma once

#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTypes.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DDevice;
class ID3DTexture;

class CSavedRenderTarget {
public:
    // False when the device has no render target to keep.
    bool Save(CD3DDevice* device);
    // The saved target (with its depth buffer when one was saved) and viewport; the saved surfaces are let
    // go once back.
    bool Restore(CD3DDevice* device);

private:
    CD3DSurface m_Target;
    CD3DSurface m_Depth;
    CD3DViewport m_Viewport;
};

// The texture's level 0 becomes the render target, with the viewport (0, 0, width, height).
bool RenderIntoTexture(CD3DDevice* device, ID3DTexture* texture, int width, int height);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
