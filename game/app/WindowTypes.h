// The game's window types and their client sizes.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {
class CConfigData;
}

// The six types in the order of the fit and full-screen flags (global integers 20 + i and 30 + i).
inline constexpr int kWindowTypeCount = 6;
inline constexpr int32_t kWindowTypes[kWindowTypeCount] = {0, 1, 2, 10, 11, 12};
inline constexpr int32_t kWindowTypeWidths[kWindowTypeCount] = {1280, 1024, 800, 1280, 1024, 800};
inline constexpr int32_t kWindowTypeHeights[kWindowTypeCount] = {720, 576, 450, 960, 768, 600};

// The settings that hold the window type: the type in use, whether every start asks for it, and whether it
// was ever chosen.
inline constexpr int kWindowTypeEntry = 50;
inline constexpr int kAskWindowTypeEntry = 16;
inline constexpr int kWindowTypeChosenGlobal = 4;

// The type a start that asks for the window type shows the question in.
inline constexpr int32_t kFirstRunWindowType = 12;

// Whether this start asks for the window type: the first start, or every start when so set.
bool AsksWindowType(const QuonGameSDK4th::GameLibrary::CConfigData& config);

// The client size of a window type (type 0 is 1280 x 720); false for a value that is none.
inline bool GetWindowTypeSize(int32_t type, int* width, int* height) {
    for (int i = 0; i < kWindowTypeCount; ++i) {
        if (kWindowTypes[i] == type) {
            *width = kWindowTypeWidths[i];
            *height = kWindowTypeHeights[i];
            return true;
        }
    }
    return false;
}
