// Rectangles, points and sizes in pixels: the foundation's rectangle and point, and a size.
#pragma once

#include "engine/base/math/MathHelpers.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// Right and bottom are exclusive.
using RECT = Math::Rect;
using POINT = Math::Point;

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
