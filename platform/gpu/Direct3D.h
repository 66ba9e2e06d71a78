// The Direct3D object: the adapter, its modes and formats, capabilities, and device creation.
#pragma once

#include "platform/gpu/Caps.h"
#include "platform/gpu/Unknown.h"

#include <cstdint>
#include <mutex>

namespace Platform::Gpu {

class CDevice;
class IPresentTarget;

constexpr std::uint32_t kSdkVersion = 220;

// One adapter (number 0) as the profile in force at creation describes it.
class CDirect3D : public CUnknown {
public:
    std::uint32_t GetAdapterCount();
    // The current mode: the desktop's, or the full-screen mode of a device that holds it.
    HResult GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* mode);
    std::uint32_t GetAdapterModeCount(std::uint32_t adapter);
    HResult EnumAdapterModes(std::uint32_t adapter, std::uint32_t mode, DisplayMode* displayMode);
    // Ok when a resource of the type and usage may have the format; depth-stencil usage is refused (the
    // device has no depth buffer).
    HResult CheckDeviceFormat(std::uint32_t adapter, DeviceType type, Format adapterFormat,
                              std::uint32_t usage, ResourceType resourceType, Format checkFormat);
    HResult GetDeviceCaps(std::uint32_t adapter, DeviceType type, DeviceCaps* caps);
    HResult CreateDevice(std::uint32_t adapter, DeviceType type, IPresentTarget* focusWindow,
                         std::uint32_t behaviorFlags, PresentParameters* parameters, CDevice** device);

    // The texture memory figure of the profile, in bytes.
    std::uint32_t GetTextureMemory() const { return m_Profile.textureMemory; }

private:
    friend class CDevice;
    friend CDirect3D* Direct3DCreate(std::uint32_t sdkVersion);

    explicit CDirect3D(const Profile& profile);

    const Profile& _Profile() const { return m_Profile; }
    bool _HasMode(std::uint32_t width, std::uint32_t height, Format format) const;
    bool _IsTextureFormat(Format format) const;
    void _SetFullScreenMode(const DisplayMode* mode);

    const Profile m_Profile;
    std::mutex m_Mutex;
    DisplayMode m_FullScreenMode;
    bool m_FullScreen = false;
};

// Null for an sdk version other than kSdkVersion, or when a test forces the failure.
CDirect3D* Direct3DCreate(std::uint32_t sdkVersion);

} // namespace Platform::Gpu
