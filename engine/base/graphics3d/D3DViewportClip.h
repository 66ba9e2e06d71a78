// Draws clipped to a rectangle of the render target by narrowing the device viewport around them.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/D3DTypes.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DDevice;

// Sets the viewport to the clip rectangle (kept inside the render target, MinZ and MaxZ unchanged) and puts
// the previous viewport back when it goes.
class CD3DViewportClip {
public:
    CD3DViewportClip(CD3DDevice* device, const Graphics2D::RECT& clip);
    CD3DViewportClip(const CD3DViewportClip&) = delete;
    CD3DViewportClip& operator=(const CD3DViewportClip&) = delete;
    ~CD3DViewportClip();

    // Runs the draw inside the clip: true without drawing when nothing of the target lies inside it, false
    // when the viewport cannot be set.
    template <typename Draw>
    bool Run(Draw&& draw) {
        return m_Empty || (m_Visible && draw());
    }

private:
    CD3DDevice* m_pDevice;
    CD3DViewport m_Saved;
    bool m_Visible = false;
    bool m_Empty = false;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
