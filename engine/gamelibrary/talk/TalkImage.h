// Loading the talk parts' fixed images.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"

#include <string>

namespace QuonGameSDK4th::GameLibrary {

// As A8R8G8B8 in the managed pool; an empty name or a file that does not load leaves the image empty.
bool LoadTalkImage(Base::Graphics::Graphics3D::CTextureMulti& image, const std::string& file);

} // namespace QuonGameSDK4th::GameLibrary
