// The video memory for textures, as the display object of the calling thread's window reports it.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// A display object is made for the query when the window has none; false with both figures 0 when the
// query fails.
bool GetTextureVideoMemory(uint32_t* total, uint32_t* free);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
