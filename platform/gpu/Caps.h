// Device capabilities, the machine profile the device reports, and the test seams that change them.
#pragma once

#include "platform/gpu/Result.h"
#include "platform/gpu/Structs.h"

#include <cstdint>
#include <vector>

namespace Platform::Gpu {

// Capability bits the engine reads.
namespace CapBits {
constexpr std::uint32_t DevHwTransformAndLight = 0x10000;
constexpr std::uint32_t TexturePerspective = 0x1;
constexpr std::uint32_t TexturePow2 = 0x2;
constexpr std::uint32_t TextureAlpha = 0x4;
constexpr std::uint32_t TextureSquareOnly = 0x20;
} // namespace CapBits

// The capability record, field by field in the order the system report lists them.
struct DeviceCaps {
    Gpu::DeviceType DeviceType = Gpu::DeviceType::Hal;
    std::uint32_t AdapterOrdinal = 0;
    std::uint32_t Caps = 0;
    std::uint32_t Caps2 = 0;
    std::uint32_t Caps3 = 0;
    std::uint32_t PresentationIntervals = 0;
    std::uint32_t CursorCaps = 0;
    std::uint32_t DevCaps = 0;
    std::uint32_t PrimitiveMiscCaps = 0;
    std::uint32_t RasterCaps = 0;
    std::uint32_t ZCmpCaps = 0;
    std::uint32_t SrcBlendCaps = 0;
    std::uint32_t DestBlendCaps = 0;
    std::uint32_t AlphaCmpCaps = 0;
    std::uint32_t ShadeCaps = 0;
    std::uint32_t TextureCaps = 0;
    std::uint32_t TextureFilterCaps = 0;
    std::uint32_t CubeTextureFilterCaps = 0;
    std::uint32_t VolumeTextureFilterCaps = 0;
    std::uint32_t TextureAddressCaps = 0;
    std::uint32_t VolumeTextureAddressCaps = 0;
    std::uint32_t LineCaps = 0;
    std::uint32_t MaxTextureWidth = 0;
    std::uint32_t MaxTextureHeight = 0;
    std::uint32_t MaxVolumeExtent = 0;
    std::uint32_t MaxTextureRepeat = 0;
    std::uint32_t MaxTextureAspectRatio = 0;
    std::uint32_t MaxAnisotropy = 0;
    float MaxVertexW = 0.0f;
    float GuardBandLeft = 0.0f;
    float GuardBandTop = 0.0f;
    float GuardBandRight = 0.0f;
    float GuardBandBottom = 0.0f;
    float ExtentsAdjust = 0.0f;
    std::uint32_t StencilCaps = 0;
    std::uint32_t FVFCaps = 0;
    std::uint32_t TextureOpCaps = 0;
    std::uint32_t MaxTextureBlendStages = 0;
    std::uint32_t MaxSimultaneousTextures = 0;
    std::uint32_t VertexProcessingCaps = 0;
    std::uint32_t MaxActiveLights = 0;
    std::uint32_t MaxUserClipPlanes = 0;
    std::uint32_t MaxVertexBlendMatrices = 0;
    std::uint32_t MaxVertexBlendMatrixIndex = 0;
    float MaxPointSize = 0.0f;
    std::uint32_t MaxPrimitiveCount = 0;
    std::uint32_t MaxVertexIndex = 0;
    std::uint32_t MaxStreams = 0;
    std::uint32_t MaxStreamStride = 0;
    std::uint32_t VertexShaderVersion = 0;
    std::uint32_t MaxVertexShaderConst = 0;
    std::uint32_t PixelShaderVersion = 0;
    float MaxPixelShaderValue = 0.0f;
};

// What the device reports of the machine. A Direct3D object keeps the profile in force when it is made.
struct Profile {
    DeviceCaps caps;
    std::uint32_t textureMemory = 0;    // bytes of texture memory
    DisplayMode displayMode;            // the desktop's mode
    std::vector<DisplayMode> modes;     // the adapter's mode list
    std::vector<Format> textureFormats; // formats textures and render targets may have
};

// Pixel shader 1.4, vertex shader 1.1, 8 blend stages, 4096 texels, 256 MiB, a 60 Hz 32-bit desktop.
Profile DefaultProfile();
Profile CurrentProfile();
void SetProfile(const Profile& profile);
void ResetProfile();

// Calls whose failure tests can force.
enum class Call {
    Direct3DCreate,
    CreateDevice,
    Reset,
    CreateTexture,
    CreateImageSurface,
    CreateVertexBuffer,
    LockRect
};

// The next count calls of the kind answer result (count -1: every call until cleared).
void InjectFailure(Call call, HResult result, int count = -1);
void ClearInjectedFailures();
// Result::Ok, or the forced failure of this call (which it uses up).
HResult TakeInjectedFailure(Call call);

} // namespace Platform::Gpu
