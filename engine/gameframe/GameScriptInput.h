// The key names a script may ask for, and the process-wide generator behind its random numbers.
#pragma once

#include <string_view>

namespace QuonGameSDK4th::GameFrameWithScript {

// The virtual-key code of a "VK_..." name (exact, case-sensitive); 0, which no key reports, when unknown.
int GetScriptKeyCode(std::string_view name);
// The game-key number of a "GK_..." name; 0 (OK) when unknown.
int GetScriptGameKey(std::string_view name);

// Drops the random generator, so the next GetRandom makes and seeds a new one (tests).
void ResetScriptRandom();

} // namespace QuonGameSDK4th::GameFrameWithScript
