// The outline's additive draw.
#include "engine/gamelibrary/effects/AuraOutline.h"

namespace QuonGameSDK4th::GameLibrary {

// Adds the loaded picture with the level's low byte copied into all four colour channels: 128
// gives 0x80808080, 256 wraps to 0.
void CAuraOutline::Draw(int32_t x, int32_t y, int32_t level) {
    if (!m_Texture.IsCreated()) {
        return;
    }
    const uint32_t channel = static_cast<uint32_t>(level) & 0xFF;
    m_Texture.DrawAdd(static_cast<float>(x), static_cast<float>(y), channel * 0x01010101u);
}

} // namespace QuonGameSDK4th::GameLibrary
