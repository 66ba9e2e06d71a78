// A delayed comment line's wait and start.
#include "engine/gamelibrary/effects/CommentTexture_Delay.h"

namespace QuonGameSDK4th::GameLibrary {

// Puts a wait in front of the base class's scroll, using the same counter for both phases, with
// m_bWaiting telling them apart. Rendering unsets the positions, so a line created without a delay
// asks for a row at once, while a delayed one can get its row through SetPos during the wait.
bool CCommentTexture_Delay::Create(const std::string& text, uint32_t textColor, uint32_t shadowColor,
                                   int32_t delay, int32_t fontWidth, int32_t fontHeight) {
    m_bWaiting = false;
    m_bNeedsPlacement = false;
    if (!_Render(text, textColor, shadowColor, fontWidth, fontHeight)) {
        return false;
    }
    if (delay > 0) {
        m_bWaiting = true;
        // Counting from 0 to 0 keeps the line at its start position while the delay runs.
        m_Scroll.Set(0, 0, delay);
    } else {
        _StartScroll();
    }
    return true;
}

void CCommentTexture_Delay::SetPos(int32_t x, int32_t y) {
    CCommentTexture::SetPos(x, y);
    if (y != -1) {
        m_bNeedsPlacement = false;
    }
}

void CCommentTexture_Delay::_StartScroll() {
    m_bWaiting = false;
    m_Scroll.Set(0, _Travel(), kScrollSteps);
    m_bNeedsPlacement = m_StartY == -1 || m_StartY == kUnset;
}

void CCommentTexture_Delay::Update() {
    if (!m_Texture.IsCreated() || m_bFinished) {
        return;
    }
    if (m_Scroll.IsEnd()) {
        if (m_bWaiting) {
            _StartScroll();
        } else {
            m_bFinished = true;
        }
    }
    m_Scroll.Next();
}

} // namespace QuonGameSDK4th::GameLibrary
