// Loading and drawing the talk parts' fixed images.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// As A8R8G8B8 in the managed pool; an empty name or a file that does not load leaves the image empty.
bool LoadTalkImage(Base::Graphics::Graphics3D::CTextureMulti& image, const std::string& file);
// The whole image scaled with its top-left at (x, y); as a stretch, which keeps to the device's path for
// unrotated quads. False without an image.
bool DrawTalkImage(Base::Graphics::Graphics3D::ITexture& image, float x, float y, float scale,
                   uint32_t color);

} // namespace QuonGameSDK4th::GameLibrary
