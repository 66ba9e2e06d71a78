// A line of text rendered once and copied into a texture its owner keeps: the text layer's picture and the
// comment lines.
#pragma once

#include "engine/base/graphics3d/Texture.h"

#include <cstdint>
#include <functional>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// How the text is rendered.
struct TextLook {
    // 0..3 as CFont::SetFontType; any other value keeps the default face.
    int32_t fontType = 0;
    // 0: the face's own proportions.
    int32_t fontWidth = 0;
    int32_t fontHeight = 0;
    uint32_t textColor = 0xFFFFFFFF;
    // The colour the text styles draw besides the text: shadow or edge.
    uint32_t secondColor = 0xFF000000;
    // 0..8 as CTextureText::Create.
    int32_t style = 0;
};

// Renders the Shift-JIS text as A8R8G8B8 through a temporary text texture, asks target for the texture of
// the rendered size, and copies the whole rendering to that texture's top-left corner. False when the text
// cannot be rendered, target gives null or the copy fails.
bool CopyRenderedText(
    const std::string& text, const TextLook& look,
    const std::function<Base::Graphics::Graphics3D::ITexture*(int width, int height)>& target);

} // namespace QuonGameSDK4th::GameLibrary
