// The transition factory: effect objects by transition number, with the cross-fade standing in for an
// effect the device cannot carry.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DBase.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DDeviceCaps;

// Numbers run from -1 (the flash) to 56 (the fading flash, reached only through the fade form of a
// transition); any other number is no effect.
inline constexpr int32_t kTrans3DFirstNumber = -1;
inline constexpr int32_t kTrans3DLastNumber = 56;
// What the memory-hungry effects need: more texture memory than this, in bytes.
inline constexpr uint32_t kTrans3DTextureMemory = 0x2800000;

// Whether the device can carry the number's own effect: some need more than 40 MiB of texture memory, the
// mosaics and blurs that or hardware transform and lighting. Without capabilities only the numbers that
// need nothing pass.
bool IsTrans3DSupported(int32_t number, const CD3DDeviceCaps* caps);

class CTrans3DFactory : public ITrans3DFactory {
public:
    // Reads the calling thread's device capabilities for the conditional numbers; an effect the device
    // cannot carry becomes the cross-fade, silently. Null only when the allocation fails.
    ITrans3DBase* Create(int32_t number) override;
    void Release(ITrans3DBase* effect) override;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
