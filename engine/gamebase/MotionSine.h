// The sine of the motion kinds: the engine's 512-step table read as a float.
#pragma once

#include "engine/base/math/SinTable.h"

namespace QuonGameSDK4th::GameBase {

// Entry index AND 511 of the 16.16 table; the cosine is Base::Math::FixedCos.
inline float Sin512(int index) {
    return static_cast<float>(Base::Math::CSinTable::Get(static_cast<uint32_t>(index))) * (1.0f / 65536.0f);
}

} // namespace QuonGameSDK4th::GameBase
