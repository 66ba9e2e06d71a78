// Records passed to and from the drawing layer: rectangles, modes, presentation, descriptions, viewport.
#pragma once

#include "platform/gpu/Constants.h"

#include <cstdint>

namespace Platform::Gpu {

class IPresentTarget;

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct DisplayMode {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t RefreshRate = 0;
    Gpu::Format Format = Gpu::Format::Unknown;
};

struct PresentParameters {
    std::uint32_t BackBufferWidth = 0;
    std::uint32_t BackBufferHeight = 0;
    Gpu::Format BackBufferFormat = Gpu::Format::Unknown;
    std::uint32_t BackBufferCount = 0;
    std::uint32_t MultiSampleType = 0;
    Gpu::SwapEffect SwapEffect = Gpu::SwapEffect::Discard;
    IPresentTarget* hDeviceWindow = nullptr;
    bool Windowed = false;
    bool EnableAutoDepthStencil = false;
    Gpu::Format AutoDepthStencilFormat = Gpu::Format::Unknown;
    std::uint32_t Flags = 0;
    std::uint32_t FullScreen_RefreshRateInHz = 0;
    std::uint32_t FullScreen_PresentationInterval = 0;
};

struct SurfaceDesc {
    Gpu::Format Format = Gpu::Format::Unknown;
    ResourceType Type = ResourceType::Surface;
    std::uint32_t Usage = 0;
    Gpu::Pool Pool = Gpu::Pool::Default;
    std::uint32_t Size = 0;
    std::uint32_t MultiSampleType = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

struct VertexBufferDesc {
    ResourceType Type = ResourceType::VertexBuffer;
    std::uint32_t Usage = 0;
    Gpu::Pool Pool = Gpu::Pool::Default;
    std::uint32_t Size = 0;
    std::uint32_t FVF = 0;
};

struct LockedRect {
    std::int32_t Pitch = 0;
    void* pBits = nullptr;
};

struct Viewport {
    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    float MinZ = 0.0f;
    float MaxZ = 1.0f;
};

struct ColorValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct Material {
    ColorValue Diffuse;
    ColorValue Ambient;
    ColorValue Specular;
    ColorValue Emissive;
    float Power = 0.0f;
};

} // namespace Platform::Gpu
