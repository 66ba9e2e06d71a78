// The device the benchmarks draw with: no window, a back buffer of the given size in X8R8G8B8.
#pragma once

#include "platform/gpu/Device.h"
#include "platform/gpu/Direct3D.h"

namespace Platform::Gpu {

inline CDevice* CreateBenchDevice(CDirect3D* direct3D, int width, int height) {
    PresentParameters parameters;
    parameters.Windowed = true;
    parameters.BackBufferWidth = static_cast<std::uint32_t>(width);
    parameters.BackBufferHeight = static_cast<std::uint32_t>(height);
    parameters.BackBufferFormat = Format::X8R8G8B8;
    parameters.SwapEffect = SwapEffect::Copy;
    CDevice* device = nullptr;
    direct3D->CreateDevice(0, DeviceType::Hal, nullptr, Create::HardwareVertexProcessing, &parameters,
                           &device);
    return device;
}

} // namespace Platform::Gpu
