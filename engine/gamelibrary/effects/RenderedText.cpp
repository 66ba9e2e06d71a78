// Rendering a line of text into a texture of its owner's.
#include "engine/gamelibrary/effects/RenderedText.h"

#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureText.h"

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

namespace {

constexpr int kSmoothingLevel = 2;
constexpr int32_t kFormatA8R8G8B8 = 21;

} // namespace

bool CopyRenderedText(const std::string& text, const TextLook& look,
                      const std::function<G3D::ITexture*(int width, int height)>& target) {
    G3D::CTextureText rendered;
    // Gone before any reset could ask it to render again.
    rendered.SetAutoRestore(false);
    rendered.GetFont().SetFontType(look.fontType);
    rendered.GetFont().m_Width = look.fontWidth;
    rendered.GetFont().m_Height = look.fontHeight;
    rendered.SetTextColor(look.textColor);
    rendered.SetEdgeColor(look.secondColor);
    if (!rendered.Create(text, look.style, kSmoothingLevel, kFormatA8R8G8B8, G3D::kPoolManaged)) {
        return false;
    }
    int width = 0, height = 0;
    rendered.GetSize(&width, &height);
    G3D::ITexture* destination = target(width, height);
    return destination != nullptr && destination->CopyFromITexture(&rendered, 0, 0, 0, 0, width, height);
}

} // namespace QuonGameSDK4th::GameLibrary
