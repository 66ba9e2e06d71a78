// The sprite task.
#include "engine/gamebase/SpriteTexture.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"

#include <algorithm>

namespace QuonGameSDK4th::GameBase {

namespace G3D = Base::Graphics::Graphics3D;

// Draws one picture from a source rectangle to a destination rectangle, both kept as plain fields.
// Load fills the picture, then SetPos derives the rectangles from its size, and Draw adds the
// offsets to a copy, so m_DstRect itself stays put. The alpha goes into the top byte of a white
// colour: 128 gives 0x80FFFFFF.
void CSpriteTexture::Draw() {
    const auto x = static_cast<float>(m_OffsetX);
    const auto y = static_cast<float>(m_OffsetY);
    const G3D::D3DRectF dst{static_cast<float>(m_DstRect.left) + x, static_cast<float>(m_DstRect.top) + y,
                            static_cast<float>(m_DstRect.right) + x,
                            static_cast<float>(m_DstRect.bottom) + y};
    const G3D::D3DRectF src{static_cast<float>(m_SrcRect.left), static_cast<float>(m_SrcRect.top),
                            static_cast<float>(m_SrcRect.right), static_cast<float>(m_SrcRect.bottom)};
    m_Image.DrawStretch(dst, src, static_cast<uint32_t>(m_Alpha) << 24 | 0xFFFFFF);
}

void CSpriteTexture::OnSuspend() {
    m_Image.Invalidate();
}

void CSpriteTexture::OnResume() {
    m_Image.Revalidate();
}

// The old picture is released first, so a failed load leaves nothing of it behind. SetPos must
// follow the load because it reads the new picture's size.
bool CSpriteTexture::Load(const std::string& fileName) {
    Release();
    if (!m_Image.LoadFile(fileName, Base::Graphics::Graphics2D::FORMAT_A8R8G8B8, G3D::kPoolManaged, false)) {
        return false;
    }
    SetPos(0, 0);
    SetAlpha(255);
    return true;
}

void CSpriteTexture::Release() {
    m_Image.Release();
    m_DstRect = {};
    m_SrcRect = {};
    m_Alpha = 0;
}

void CSpriteTexture::SetPos(int x, int y) {
    int width = 0, height = 0;
    m_Image.GetSize(&width, &height);
    m_DstRect = {x, y, x + width, y + height};
    m_SrcRect = {0, 0, width, height};
}

// Draw shifts the alpha into the top byte, where an unclamped 256 would wrap round to 0.
void CSpriteTexture::SetAlpha(int alpha) {
    m_Alpha = std::clamp(alpha, 0, 255);
}

} // namespace QuonGameSDK4th::GameBase
