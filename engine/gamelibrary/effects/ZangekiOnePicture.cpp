/*
 * Moves one picture by the shake offset as it stood before the current update's shake step, and
 * draws it over a full-screen fill.
 */
#include "engine/gamelibrary/effects/ZangekiOnePicture.h"

namespace QuonGameSDK4th::GameLibrary {

void CZangekiOnePicture::UpdatePictures() {
    m_Picture.Update();
    m_Picture.m_OffsetX = m_ShakeX;
    m_Picture.m_OffsetY = m_ShakeY;
}

void CZangekiOnePicture::DrawOverFill(uint32_t fillColor) {
    FillScreen(fillColor);
    m_Picture.Draw();
}

} // namespace QuonGameSDK4th::GameLibrary
