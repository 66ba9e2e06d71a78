/*
 * Steps a fractional cell counter through a one-row strip of images and draws the cell it has
 * reached. LoadImage sets up the strip and its speed, SetActive rewinds and switches the mark on,
 * Update moves the counter once per call, and Draw turns it into a column at a scale chosen by
 * configuration value 53.
 */
#include "engine/gamelibrary/talk/TalkMsgWaitMarkTask.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/talk/TalkImage.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

void CTalkMsgWaitMarkTask::LoadImage(const std::string& file, int cellCount, float speed, int x, int y) {
    ReleaseImage();
    // After a failed load the texture pointer stays null from ReleaseImage, though count, speed
    // and position are still stored.
    if (LoadTalkImage(m_Image, file)) {
        m_Cells.m_pTexture = &m_Image;
        m_Cells.m_Cols = cellCount;
        m_Cells.m_Rows = 1;
    }
    m_CellCount = cellCount;
    m_Speed = speed;
    m_X = x;
    m_Y = y;
}

void CTalkMsgWaitMarkTask::ReleaseImage() {
    // The cells point into m_Image, so they let go of it before it is released.
    m_Cells.m_pTexture = nullptr;
    m_Cells.m_Cols = 0;
    m_Cells.m_Rows = 0;
    m_Image.Release();
}

void CTalkMsgWaitMarkTask::SetActive(bool on) {
    m_Active = on;
    if (on) {
        m_CurrentCell = 0.0f;
    }
}

void CTalkMsgWaitMarkTask::Update() {
    if (!m_Active) {
        return;
    }
    m_CurrentCell += m_Speed;
    // Subtracting instead of resetting keeps the fraction: with 8 cells and speed 0.3, 7.8 becomes
    // 8.1 and then 0.1.
    if (static_cast<float>(m_CellCount) <= m_CurrentCell) {
        m_CurrentCell -= static_cast<float>(m_CellCount);
    }
}

void CTalkMsgWaitMarkTask::Draw() {
    SetLinearTextureFilter();
    if (!m_Active) {
        return;
    }
    // The drawing clamps the cell to the last column; clamping first keeps a huge or undefined value from
    // reaching the integer conversion.
    const float last = static_cast<float>(std::max(m_CellCount - 1, 0));
    const int cell = m_CurrentCell >= 0.0f ? static_cast<int>(std::min(m_CurrentCell, last)) : 0;
    const float x = static_cast<float>(m_X);
    const float y = static_cast<float>(m_Y);
    float scale = 0.0f;
    switch (m_pConfig->GetConfigData(53)) {
    case 0:
        m_Cells.Draw(cell, 0, x, y, 0xFFFFFFFFu);
        return;
    case 1:
        scale = 0.8f;
        break;
    case 2:
        scale = 0.625f;
        break;
    default:
        return;
    }
    Platform::Gpu::Matrix scaling;
    Base::Graphics::Graphics3D::MatrixScaling(&scaling, scale, scale, 1.0f);
    m_Cells.DrawMatrix(&scaling, x, y, 0xFFFFFFFFu, cell, 0);
}

} // namespace QuonGameSDK4th::GameLibrary
