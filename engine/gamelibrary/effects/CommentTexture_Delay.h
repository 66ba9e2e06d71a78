// A comment line that waits a number of frames before it starts to scroll, and asks for a row when it
// starts without one.
#pragma once

#include "engine/gamelibrary/effects/CommentTexture.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

class CCommentTexture_Delay : public CCommentTexture {
public:
    // As CCommentTexture::Create, the scroll held at 0 for delay updates first (none for 0 or less).
    bool Create(const std::string& text, uint32_t textColor, uint32_t shadowColor, int32_t delay,
                int32_t fontWidth, int32_t fontHeight);
    // A y other than -1 is a row: the line no longer needs placing.
    void SetPos(int32_t x, int32_t y);
    // The wait, then the scroll: the update that ends the wait starts the scroll with its first step.
    void Update();

    bool IsWaiting() const { return m_bWaiting; }
    // Raised when the line starts to scroll without a row from its owner (y unset or -1).
    bool IsNeedsPlacement() const { return m_bNeedsPlacement; }

private:
    // Scrolling from now on; asks for a row unless it has one.
    void _StartScroll();

    bool m_bWaiting = false;
    bool m_bNeedsPlacement = false;
};

} // namespace QuonGameSDK4th::GameLibrary
