#include "engine/gamelibrary/talk/TalkImage.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"

namespace QuonGameSDK4th::GameLibrary {

bool LoadTalkImage(Base::Graphics::Graphics3D::CTextureMulti& image, const std::string& file) {
    image.Release();
    return !file.empty() && image.LoadFile(file, Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                                           Base::Graphics::Graphics3D::kPoolManaged, false);
}

bool DrawTalkImage(Base::Graphics::Graphics3D::ITexture& image, float x, float y, float scale,
                   uint32_t color) {
    int width = 0, height = 0;
    image.GetSize(&width, &height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    return image.DrawStretch({x, y, x + w * scale, y + h * scale}, {0.0f, 0.0f, w, h}, color);
}

} // namespace QuonGameSDK4th::GameLibrary
