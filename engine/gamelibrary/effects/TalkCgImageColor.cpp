// The colour layer's rectangle.
#include "engine/gamelibrary/effects/TalkCgImageColor.h"

#include "engine/base/graphics3d/D3DTexture.h"

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

// Fills a rectangle from the stored position, size and colour, and does nothing while there is no
// device. Create puts the position and depth back to 0, so SetPos and SetPosZ have to come after
// it.
void CTalkCgImageColor::Draw() {
    if (G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice(); device != nullptr) {
        G3D::DrawFillRect(device, m_Color, static_cast<float>(m_X), static_cast<float>(m_Y),
                          static_cast<float>(m_X) + static_cast<float>(m_Width),
                          static_cast<float>(m_Y) + static_cast<float>(m_Height));
    }
}

void CTalkCgImageColor::SetPos(int32_t x, int32_t y) {
    m_X = x;
    m_Y = y;
}

// Writes through pos without a test, so the caller must pass a valid pointer even when using only
// the returned copy.
CTalkCgImageColor::POINT CTalkCgImageColor::GetPos(POINT* pos) {
    *pos = {m_X, m_Y};
    return *pos;
}

CTalkCgImageColor::SIZE CTalkCgImageColor::GetSize(SIZE* size) {
    *size = {m_Width, m_Height};
    return *size;
}

bool CTalkCgImageColor::Create(int32_t width, int32_t height, uint32_t color) {
    m_Color = color;
    m_Width = width;
    m_Height = height;
    m_X = m_Y = m_Z = 0;
    m_bCreated = true;
    return true;
}

} // namespace QuonGameSDK4th::GameLibrary
