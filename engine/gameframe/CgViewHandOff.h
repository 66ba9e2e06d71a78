// What the picture gallery and its viewer hand each other: the entry to open, and the picture last shown.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::GameFrameWithScript {

// One for the whole process; the gallery resets it at its Init. Game thread only.
struct CgViewHandOff {
    int32_t category = 0;
    // Among the entries of the category, in table order.
    int32_t entry = 0;
    int32_t picture = 0;
    // Set by the viewer as it returns.
    bool returned = false;
};

CgViewHandOff& GetCgViewHandOff();

} // namespace QuonGameSDK4th::GameFrameWithScript
