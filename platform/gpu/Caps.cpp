// Device capabilities, the machine profile the device reports, and the test seams that change them.
#include "platform/gpu/Caps.h"

#include <array>
#include <mutex>

namespace Platform::Gpu {
namespace {

constexpr std::size_t kCallCount = 7;

struct Seams {
    std::mutex mutex;
    Profile profile = DefaultProfile();
    std::array<HResult, kCallCount> failure{};
    std::array<int, kCallCount> remaining{};
};

Seams& GetSeams() {
    static Seams seams;
    return seams;
}

DeviceCaps DefaultCaps() {
    DeviceCaps caps;
    caps.DevCaps = CapBits::DevHwTransformAndLight;
    caps.PresentationIntervals = 0x80000001; // immediate and one
    caps.PrimitiveMiscCaps = 0x70;           // cull none, cull cw, cull ccw
    caps.RasterCaps = 0;
    caps.ZCmpCaps = 0xFF;
    caps.SrcBlendCaps = 0x1FFF;
    caps.DestBlendCaps = 0x1FFF;
    caps.AlphaCmpCaps = 0xFF;
    caps.ShadeCaps = 0x4208; // gouraud colour and alpha, specular
    caps.TextureCaps = CapBits::TexturePerspective | CapBits::TextureAlpha;
    caps.TextureFilterCaps = 0x03000300; // point and linear, minifying and magnifying
    caps.TextureAddressCaps = 0x0F;      // wrap, mirror, clamp, border
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 4096;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = 4096;
    caps.MaxVertexW = 1.0e10f;
    caps.GuardBandLeft = -8192.0f;
    caps.GuardBandTop = -8192.0f;
    caps.GuardBandRight = 8192.0f;
    caps.GuardBandBottom = 8192.0f;
    caps.FVFCaps = 8; // eight texture coordinate sets
    caps.TextureOpCaps = 0x3FFF;
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxPointSize = 1.0f;
    caps.MaxPrimitiveCount = 0xFFFFF;
    caps.MaxVertexIndex = 0xFFFFF;
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 256;
    caps.VertexShaderVersion = 0xFFFE0101;
    caps.MaxVertexShaderConst = 96;
    caps.PixelShaderVersion = 0xFFFF0104;
    caps.MaxPixelShaderValue = 8.0f;
    return caps;
}

} // namespace

Profile DefaultProfile() {
    Profile profile;
    profile.caps = DefaultCaps();
    profile.textureMemory = 256u << 20;
    profile.displayMode = {1920, 1080, 60, Format::X8R8G8B8};
    const std::uint32_t sizes[][2] = {{640, 480},  {800, 450},  {800, 600},   {1024, 576}, {1024, 768},
                                      {1280, 720}, {1280, 960}, {1280, 1024}, {1920, 1080}};
    for (Format format : {Format::R5G6B5, Format::X8R8G8B8}) {
        for (const auto& size : sizes) {
            profile.modes.push_back({size[0], size[1], 60, format});
        }
    }
    profile.textureFormats = {Format::R8G8B8,   Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5,
                              Format::X1R5G5B5, Format::A1R5G5B5, Format::A4R4G4B4, Format::R3G3B2,
                              Format::A8R3G3B2, Format::X4R4G4B4};
    return profile;
}

Profile CurrentProfile() {
    Seams& seams = GetSeams();
    std::lock_guard lock(seams.mutex);
    return seams.profile;
}

void SetProfile(const Profile& profile) {
    Seams& seams = GetSeams();
    std::lock_guard lock(seams.mutex);
    seams.profile = profile;
}

void ResetProfile() {
    SetProfile(DefaultProfile());
}

void InjectFailure(Call call, HResult result, int count) {
    Seams& seams = GetSeams();
    std::lock_guard lock(seams.mutex);
    seams.failure[static_cast<std::size_t>(call)] = result;
    seams.remaining[static_cast<std::size_t>(call)] = count;
}

void ClearInjectedFailures() {
    Seams& seams = GetSeams();
    std::lock_guard lock(seams.mutex);
    seams.failure.fill(Result::Ok);
    seams.remaining.fill(0);
}

HResult TakeInjectedFailure(Call call) {
    Seams& seams = GetSeams();
    std::lock_guard lock(seams.mutex);
    const std::size_t index = static_cast<std::size_t>(call);
    if (seams.remaining[index] == 0) {
        return Result::Ok;
    }
    if (seams.remaining[index] > 0) {
        --seams.remaining[index];
    }
    return seams.failure[index];
}

} // namespace Platform::Gpu
