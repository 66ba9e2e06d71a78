// The motions of hover and help pictures, numbered apart from the motion factory's kinds.
#pragma once

#include "engine/gamebase/MotionTexture.h"

#include <memory>

namespace QuonGameSDK4th::GameBase {

// Kind 0 shows and hides at once, 1 fades, 2 to 5 zoom in from the top, bottom, left or right edge while
// fading, 6 rotates while fading; null for any other kind.
std::unique_ptr<CMotionTextureBase> CreateHoverMotion(int kind);

} // namespace QuonGameSDK4th::GameBase
