// Rectangles, points and sizes in pixels, laid out as the platform's own.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// Right and bottom are exclusive.
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
