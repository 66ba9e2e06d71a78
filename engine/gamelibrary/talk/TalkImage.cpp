#include "engine/gamelibrary/talk/TalkImage.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"

namespace QuonGameSDK4th::GameLibrary {

bool LoadTalkImage(Base::Graphics::Graphics3D::CTextureMulti& image, const std::string& file) {
    image.Release();
    return !file.empty() && image.LoadFile(file, Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                                           Base::Graphics::Graphics3D::kPoolManaged, false);
}

} // namespace QuonGameSDK4th::GameLibrary
