// The tilt of the sprite change: a turn about the x axis, then one about the y axis.
#pragma once

#include "platform/gpu/Matrix.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

// Angles in 512ths of a turn from the fixed-point sine table; row vectors, the x turn applied first.
Platform::Gpu::Matrix TalkSpriteTilt(int32_t aboutX, int32_t aboutY);

} // namespace QuonGameSDK4th::GameLibrary
