// The placement properties a depthless layer keeps.
#include "engine/gamelibrary/effects/TalkCgImagePlaced.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

// Stores the placement values and hands them back unchanged, apart from alpha and blur, which are
// clamped on the way in. Nothing here combines the values or draws. The getters write through the
// caller's pointers without a check, so none may be null.
void CTalkCgImagePlaced::SetPos(int32_t x, int32_t y) {
    m_X = x;
    m_Y = y;
}

void CTalkCgImagePlaced::SetScale(float sx, float sy, int32_t cx, int32_t cy) {
    m_ScaleX = sx;
    m_ScaleY = sy;
    m_ScaleCentreX = cx;
    m_ScaleCentreY = cy;
}

// The angle is not wrapped to one turn: 600 reads back as 600.
void CTalkCgImagePlaced::SetRotate(int32_t angle, int32_t cx, int32_t cy) {
    m_Angle = angle;
    m_RotateCentreX = cx;
    m_RotateCentreY = cy;
}

void CTalkCgImagePlaced::SetAlpha(int32_t alpha) {
    // 300 becomes 255 and -5 becomes 0, so a fade that overshoots stays in range.
    m_Alpha = std::clamp(alpha, 0, 255);
}

void CTalkCgImagePlaced::SetBlur(int32_t blur) {
    m_Blur = std::clamp(blur, 0, 255);
}

CTalkCgImagePlaced::POINT CTalkCgImagePlaced::GetPos(POINT* pos) {
    *pos = {m_X, m_Y};
    return *pos;
}

void CTalkCgImagePlaced::GetScale(float* sx, float* sy, POINT* centre) {
    *sx = m_ScaleX;
    *sy = m_ScaleY;
    *centre = {m_ScaleCentreX, m_ScaleCentreY};
}

void CTalkCgImagePlaced::GetRotate(int32_t* angle, POINT* centre) {
    *angle = m_Angle;
    *centre = {m_RotateCentreX, m_RotateCentreY};
}

CTalkCgImagePlaced::Matrix CTalkCgImagePlaced::GetMatrix(Matrix* matrix) {
    *matrix = m_Matrix;
    return *matrix;
}

void CTalkCgImagePlaced::SetShakeOffset(int32_t x, int32_t y) {
    m_ShakeX = x;
    m_ShakeY = y;
}

CTalkCgImagePlaced::POINT CTalkCgImagePlaced::GetShakeOffset(POINT* offset) {
    *offset = {m_ShakeX, m_ShakeY};
    return *offset;
}

} // namespace QuonGameSDK4th::GameLibrary
