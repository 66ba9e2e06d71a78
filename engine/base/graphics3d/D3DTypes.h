// The material and viewport records of the device.
#pragma once

#include "platform/gpu/Structs.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// Every colour and the power 0 when built.
class CD3DMaterial : public Platform::Gpu::Material {
public:
    CD3DMaterial() = default;
    CD3DMaterial(const CD3DMaterial&) = default;
    CD3DMaterial& operator=(const CD3DMaterial&) = default;
    virtual ~CD3DMaterial() = default;
};

// (0, 0, 0, 0, 0.0, 1.0) when built.
class CD3DViewport : public Platform::Gpu::Viewport {
public:
    CD3DViewport() = default;
    CD3DViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minZ, float maxZ)
        : Platform::Gpu::Viewport{x, y, width, height, minZ, maxZ} {}
    CD3DViewport(const CD3DViewport&) = default;
    CD3DViewport& operator=(const CD3DViewport&) = default;
    virtual ~CD3DViewport() = default;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
