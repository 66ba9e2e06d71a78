// The Direct3D object: the adapter, its modes and formats, capabilities, and device creation.
#include "platform/gpu/Direct3D.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Format.h"

#include <algorithm>

namespace Platform::Gpu {

CDirect3D* Direct3DCreate(std::uint32_t sdkVersion) {
    if (sdkVersion != kSdkVersion || Failed(TakeInjectedFailure(Call::Direct3DCreate))) {
        return nullptr;
    }
    return new CDirect3D(CurrentProfile());
}

CDirect3D::CDirect3D(const Profile& profile) : m_Profile(profile) {}

std::uint32_t CDirect3D::GetAdapterCount() {
    return 1;
}

HResult CDirect3D::GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* mode) {
    if (adapter != 0 || mode == nullptr) {
        return Result::InvalidCall;
    }
    std::lock_guard lock(m_Mutex);
    *mode = m_FullScreen ? m_FullScreenMode : m_Profile.displayMode;
    return Result::Ok;
}

std::uint32_t CDirect3D::GetAdapterModeCount(std::uint32_t adapter) {
    return adapter == 0 ? static_cast<std::uint32_t>(m_Profile.modes.size()) : 0;
}

HResult CDirect3D::EnumAdapterModes(std::uint32_t adapter, std::uint32_t mode, DisplayMode* displayMode) {
    if (adapter != 0 || displayMode == nullptr || mode >= m_Profile.modes.size()) {
        return Result::InvalidCall;
    }
    *displayMode = m_Profile.modes[mode];
    return Result::Ok;
}

HResult CDirect3D::CheckDeviceFormat(std::uint32_t adapter, DeviceType, Format, std::uint32_t usage,
                                     ResourceType resourceType, Format checkFormat) {
    if (adapter != 0) {
        return Result::InvalidCall;
    }
    if ((usage & Usage::DepthStencil) != 0) {
        return Result::NotAvailable;
    }
    if (resourceType == ResourceType::Texture || resourceType == ResourceType::Surface) {
        return _IsTextureFormat(checkFormat) ? Result::Ok : Result::NotAvailable;
    }
    return Result::NotAvailable;
}

HResult CDirect3D::GetDeviceCaps(std::uint32_t adapter, DeviceType type, DeviceCaps* caps) {
    if (adapter != 0 || caps == nullptr) {
        return Result::InvalidCall;
    }
    *caps = m_Profile.caps;
    caps->DeviceType = type;
    return Result::Ok;
}

HResult CDirect3D::CreateDevice(std::uint32_t adapter, DeviceType type, IPresentTarget* focusWindow,
                                std::uint32_t behaviorFlags, PresentParameters* parameters,
                                CDevice** device) {
    if (adapter != 0 || parameters == nullptr || device == nullptr) {
        return Result::InvalidCall;
    }
    *device = nullptr;
    const std::uint32_t processing =
        behaviorFlags &
        (Create::SoftwareVertexProcessing | Create::HardwareVertexProcessing | Create::MixedVertexProcessing);
    if (processing != Create::SoftwareVertexProcessing && processing != Create::HardwareVertexProcessing &&
        processing != Create::MixedVertexProcessing) {
        return Result::InvalidCall;
    }
    if (HResult forced = TakeInjectedFailure(Call::CreateDevice); Failed(forced)) {
        return forced;
    }
    IPresentTarget* target = parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : focusWindow;
    CDevice* created = new CDevice(this, target, type, behaviorFlags);
    if (HResult result = created->_Setup(parameters); Failed(result)) {
        created->Release();
        return result;
    }
    *device = created;
    return Result::Ok;
}

bool CDirect3D::_HasMode(std::uint32_t width, std::uint32_t height, Format format) const {
    return std::any_of(m_Profile.modes.begin(), m_Profile.modes.end(), [&](const DisplayMode& mode) {
        return mode.Width == width && mode.Height == height && mode.Format == format;
    });
}

bool CDirect3D::_IsTextureFormat(Format format) const {
    return IsColorFormat(format) &&
           std::find(m_Profile.textureFormats.begin(), m_Profile.textureFormats.end(), format) !=
               m_Profile.textureFormats.end();
}

void CDirect3D::_SetFullScreenMode(const DisplayMode* mode) {
    std::lock_guard lock(m_Mutex);
    m_FullScreen = mode != nullptr;
    if (mode != nullptr) {
        m_FullScreenMode = *mode;
    }
}

} // namespace Platform::Gpu
