// Texture filtering of stage 0 on the calling thread's device, as the motions and the talk layers set it.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

// Linear minification and magnification. Nothing without a device.
void SetLinearTextureFilter();
// The given filters (1 point, 2 linear). Nothing without a device.
void SetCurrentTextureFilter(int minFilter, int magFilter);

} // namespace QuonGameSDK4th::GameLibrary
