// Tests never need a display: SDL takes its dummy video driver before any test opens a window.
#pragma once

#include <cstdlib>

namespace CorvelTest {

inline const bool g_Headless = [] { return ::setenv("SDL_VIDEODRIVER", "dummy", 1) == 0; }();

} // namespace CorvelTest
