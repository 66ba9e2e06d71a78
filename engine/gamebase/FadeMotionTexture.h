// The motion kind that fades the picture in and out.
#pragma once

#include "engine/gamebase/CounterMotionTexture.h"

namespace QuonGameSDK4th::GameBase {

// Opacity from 0 to the alpha; leaves stage 0 filtering linear.
class CFadeMotionTexture : public CCounterMotionTexture {
public:
    CFadeMotionTexture();

    void DrawShowing(const Matrix* matrix) override;
};

} // namespace QuonGameSDK4th::GameBase
