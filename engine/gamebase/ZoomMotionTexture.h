// The twelve zoom motions and their fading twins: the picture scaled about a pivot while it comes and goes.
#pragma once

#include "engine/gamebase/CounterMotionTexture.h"

namespace QuonGameSDK4th::GameBase {

// Counter A drives the scale, counter B (fading twins only) the opacity from 0 to the alpha. At A's end the
// scale is 1, so the motion ends on the shown picture. Draws with linear filtering and leaves it point.
class CZoomMotionTexture : public CCounterMotionTexture {
public:
    void DrawShowing(const Matrix* matrix) override;

protected:
    // Row 1 to 12 of the zoom table.
    CZoomMotionTexture(int row, bool fade);

private:
    int m_Row;
    bool m_Fade;
};

#define QUON_ZOOM_KINDS(N)                                                                                   \
    class CZoom##N##MotionTexture : public CZoomMotionTexture {                                              \
    public:                                                                                                  \
        CZoom##N##MotionTexture() : CZoomMotionTexture(N, false) {}                                          \
    };                                                                                                       \
    class CZoomFade##N##MotionTexture : public CZoomMotionTexture {                                          \
    public:                                                                                                  \
        CZoomFade##N##MotionTexture() : CZoomMotionTexture(N, true) {}                                       \
    };

// 1 grows from nothing; 2 shrinks from twice the size; 3 and 4 swing through 1.7 and 0.3 times; 5 and 6
// breathe width against height; 7 and 8 turn a stretched picture into the square one; 9 to 12 unfold from
// the top, bottom, left and right edges.
QUON_ZOOM_KINDS(1)
QUON_ZOOM_KINDS(2)
QUON_ZOOM_KINDS(3)
QUON_ZOOM_KINDS(4)
QUON_ZOOM_KINDS(5)
QUON_ZOOM_KINDS(6)
QUON_ZOOM_KINDS(7)
QUON_ZOOM_KINDS(8)
QUON_ZOOM_KINDS(9)
QUON_ZOOM_KINDS(10)
QUON_ZOOM_KINDS(11)
QUON_ZOOM_KINDS(12)

#undef QUON_ZOOM_KINDS

} // namespace QuonGameSDK4th::GameBase
