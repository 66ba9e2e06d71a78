// The aura's outline: a ready-made picture added over the layer's picture at a pulsing brightness.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

class CAuraOutline {
public:
    // Added at (x, y) in unscaled window pixels with every channel of the colour at the level (0..255).
    // Nothing while no picture is loaded.
    void Draw(int32_t x, int32_t y, int32_t level);

    Base::Graphics::Graphics3D::CTextureMulti m_Texture;
};

} // namespace QuonGameSDK4th::GameLibrary
