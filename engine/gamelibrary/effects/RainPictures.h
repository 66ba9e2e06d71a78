// The rain layers' streak pictures: "sys\rain.bmp" loaded into each source picture and copied into a
// 20-row drawing texture of its width.
#pragma once

#include "engine/base/graphics3d/Texture.h"

namespace QuonGameSDK4th::GameLibrary {

// Three sources and three drawing textures; a source that fails leaves its drawing texture empty.
void BuildRainPictures(Base::Graphics::Graphics3D::IImageTexture* const (&sources)[3],
                       Base::Graphics::Graphics3D::IImageTexture* const (&drawing)[3]);

} // namespace QuonGameSDK4th::GameLibrary
