// The two rotation motions and their fading twins: the picture spins about its centre while it comes and
// goes.
#pragma once

#include "engine/gamebase/CounterMotionTexture.h"

namespace QuonGameSDK4th::GameBase {

// Counter A drives the angle (two turns, slowing to a stop upright), counter B the scale and counter C
// (fading twins only) the opacity from 0 to the alpha. Draws with linear filtering and leaves it point.
class CRotateMotionTexture : public CCounterMotionTexture {
public:
    void DrawShowing(const Matrix* matrix) override;

protected:
    // Rotation 1 grows from nothing, rotation 2 shrinks from twice the size; the fading rotation 2 keeps the
    // size.
    CRotateMotionTexture(int rotation, bool fade);

private:
    float _Scale();

    int m_Rotation;
    bool m_Fade;
};

class CRotate1MotionTexture : public CRotateMotionTexture {
public:
    CRotate1MotionTexture() : CRotateMotionTexture(1, false) {}
};

class CRotateFade1MotionTexture : public CRotateMotionTexture {
public:
    CRotateFade1MotionTexture() : CRotateMotionTexture(1, true) {}
};

class CRotate2MotionTexture : public CRotateMotionTexture {
public:
    CRotate2MotionTexture() : CRotateMotionTexture(2, false) {}
};

class CRotateFade2MotionTexture : public CRotateMotionTexture {
public:
    CRotateFade2MotionTexture() : CRotateMotionTexture(2, true) {}
};

} // namespace QuonGameSDK4th::GameBase
