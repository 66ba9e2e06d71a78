// The six slide motions and their fading twins: the picture shifted up or down while it comes and goes.
#pragma once

#include "engine/gamebase/CounterMotionTexture.h"

namespace QuonGameSDK4th::GameBase {

// Counter A drives the vertical offset, at most half the picture's height, counter B (fading twins only) the
// opacity from 0 to the alpha. Never scales, turns or moves the picture sideways; leaves the texture filter
// alone.
class CMoveMotionTexture : public CCounterMotionTexture {
public:
    void DrawShowing(const Matrix* matrix) override;

protected:
    // Row 1 to 6 of the slide table.
    CMoveMotionTexture(int row, bool fade);

private:
    int m_Row;
    bool m_Fade;
};

#define QUON_MOVE_KINDS(N)                                                                                   \
    class CMove##N##MotionTexture : public CMoveMotionTexture {                                              \
    public:                                                                                                  \
        CMove##N##MotionTexture() : CMoveMotionTexture(N, false) {}                                          \
    };                                                                                                       \
    class CMoveFade##N##MotionTexture : public CMoveMotionTexture {                                          \
    public:                                                                                                  \
        CMoveFade##N##MotionTexture() : CMoveMotionTexture(N, true) {}                                       \
    };

// 1 rises and comes back, 2 sinks and comes back, 3 rises then sinks, 4 sinks then rises, 5 slides up into
// place from half its height below, 6 slides down into place from half its height above.
QUON_MOVE_KINDS(1)
QUON_MOVE_KINDS(2)
QUON_MOVE_KINDS(3)
QUON_MOVE_KINDS(4)
QUON_MOVE_KINDS(5)
QUON_MOVE_KINDS(6)

#undef QUON_MOVE_KINDS

} // namespace QuonGameSDK4th::GameBase
