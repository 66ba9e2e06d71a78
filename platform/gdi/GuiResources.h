// The count of a process's graphics objects, as the system reports it.
#pragma once

#include <cstdint>

namespace Platform::Gdi {

inline constexpr int kGuiGdiObjects = 0;
inline constexpr int kGuiUserObjects = 1;

// kGuiGdiObjects: the bitmaps, memory contexts and fonts made through this layer and not yet deleted.
// Window-manager objects are not counted here: kGuiUserObjects and any other kind give 0.
uint32_t GetGuiResources(int kind);

// This layer reports +1 for every object it makes and -1 for every one it deletes.
void CountGdiObject(int delta);

} // namespace Platform::Gdi
