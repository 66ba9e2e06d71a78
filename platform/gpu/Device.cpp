// The software device: creation, scenes, presentation, reset and device loss.
#include "platform/gpu/Device.h"

#include "platform/gpu/Direct3D.h"
#include "platform/gpu/Format.h"
#include "platform/gpu/Kernels.h"
#include "platform/gpu/PresentTarget.h"
#include "platform/gpu/Surface.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"

#include <algorithm>

namespace Platform::Gpu {

CDevice::CDevice(CDirect3D* direct3D, IPresentTarget* target, DeviceType type, std::uint32_t behaviorFlags)
    : m_Direct3D(direct3D), m_Target(target), m_Type(type), m_BehaviorFlags(behaviorFlags),
      m_Kernels(&BestKernels()) {
    m_Direct3D->AddRef();
}

CDevice::~CDevice() {
    _ReturnFrame();
    m_RenderTarget = nullptr;
    delete m_BackBuffer;
    if (!m_Parameters.Windowed) {
        m_Direct3D->_SetFullScreenMode(nullptr);
    }
    m_Direct3D->Release();
}

HResult CDevice::_CheckParameters(const PresentParameters& parameters, int* width, int* height) const {
    if (parameters.BackBufferCount > 1 || parameters.MultiSampleType != 0 ||
        parameters.SwapEffect < SwapEffect::Discard || parameters.SwapEffect > SwapEffect::CopyVSync) {
        return Result::InvalidCall;
    }
    if (parameters.EnableAutoDepthStencil) {
        return Result::NotAvailable;
    }
    *width = static_cast<int>(parameters.BackBufferWidth);
    *height = static_cast<int>(parameters.BackBufferHeight);
    if (parameters.Windowed) {
        DisplayMode desktop = m_Direct3D->_Profile().displayMode;
        if (parameters.BackBufferFormat != desktop.Format) {
            return Result::InvalidCall;
        }
        if (*width == 0 || *height == 0) {
            if (m_Target == nullptr) {
                return Result::InvalidCall;
            }
            int clientWidth = 0, clientHeight = 0;
            m_Target->GetClientSize(&clientWidth, &clientHeight);
            *width = *width == 0 ? clientWidth : *width;
            *height = *height == 0 ? clientHeight : *height;
        }
    } else if (!m_Direct3D->_HasMode(parameters.BackBufferWidth, parameters.BackBufferHeight,
                                     parameters.BackBufferFormat)) {
        return Result::InvalidCall;
    }
    const int limit = static_cast<int>(m_Direct3D->_Profile().caps.MaxTextureWidth) * 4;
    if (*width <= 0 || *height <= 0 || *width > limit || *height > limit) {
        return Result::InvalidCall;
    }
    return Result::Ok;
}

HResult CDevice::_Setup(PresentParameters* parameters) {
    int width = 0, height = 0;
    if (HResult result = _CheckParameters(*parameters, &width, &height); Failed(result)) {
        return result;
    }
    parameters->BackBufferCount = 1;
    parameters->BackBufferWidth = static_cast<std::uint32_t>(width);
    parameters->BackBufferHeight = static_cast<std::uint32_t>(height);
    m_Parameters = *parameters;
    if (m_BackBuffer == nullptr) {
        m_BackBuffer = new CSurface(this, this, parameters->BackBufferFormat, width, height, Pool::Default,
                                    Usage::RenderTarget);
    } else {
        m_BackBuffer->_Allocate(parameters->BackBufferFormat, width, height);
    }
    if (!m_BackBuffer->m_Valid) {
        return Result::OutOfVideoMemory;
    }
    m_FrontBuffer.reset();
    m_FrontWidth = width;
    m_FrontHeight = height;
    if (parameters->Windowed) {
        m_Direct3D->_SetFullScreenMode(nullptr);
    } else {
        const DisplayMode mode{parameters->BackBufferWidth, parameters->BackBufferHeight,
                               parameters->FullScreen_RefreshRateInHz != 0
                                   ? parameters->FullScreen_RefreshRateInHz
                                   : m_Direct3D->_Profile().displayMode.RefreshRate,
                               parameters->BackBufferFormat};
        m_Direct3D->_SetFullScreenMode(&mode);
    }
    m_RenderTarget = m_BackBuffer;
    _SetDefaultStates();
    m_InScene = false;
    m_Loss = Loss::None;
    m_DisplayChangeCount = m_Target != nullptr ? m_Target->GetDisplayChangeCount() : 0;
    return Result::Ok;
}

void CDevice::_UpdateLoss() {
    if (m_Loss == Loss::None && m_Target != nullptr &&
        m_Target->GetDisplayChangeCount() != m_DisplayChangeCount) {
        m_Loss = Loss::NotReset;
    }
}

HResult CDevice::TestCooperativeLevel() {
    // Within a scene the display is as BeginScene found it: callers ask before each state and draw, and
    // asking the desktop, or even taking the lock, each time would cost more than the draws.
    if (!m_InScene) {
        std::lock_guard lock(m_Mutex);
        _UpdateLoss();
    }
    switch (m_Loss.load()) {
    case Loss::Lost:
        return Result::DeviceLost;
    case Loss::NotReset:
        return Result::DeviceNotReset;
    default:
        return Result::Ok;
    }
}

void CDevice::MarkLost(bool resettable) {
    std::lock_guard lock(m_Mutex);
    m_Loss = resettable ? Loss::NotReset : Loss::Lost;
}

void CDevice::AllowReset() {
    std::lock_guard lock(m_Mutex);
    if (m_Loss == Loss::Lost) {
        m_Loss = Loss::NotReset;
    }
}

HResult CDevice::Reset(PresentParameters* parameters) {
    std::lock_guard lock(m_Mutex);
    if (parameters == nullptr) {
        return Result::InvalidCall;
    }
    _UpdateLoss();
    if (m_Loss == Loss::Lost) {
        return Result::DeviceLost;
    }
    // Every render target loses its contents.
    _ReturnFrame();
    m_PendingClear = {};
    for (CResource* resource : m_Resources) {
        if (resource->m_Pool == Pool::Default && resource->m_Valid) {
            resource->_Invalidate();
            m_DefaultPoolBytes -= resource->m_Bytes;
        }
    }
    if (HResult forced = TakeInjectedFailure(Call::Reset); Failed(forced)) {
        m_Loss = Loss::NotReset;
        return forced;
    }
    const HResult result = _Setup(parameters);
    if (Failed(result)) {
        m_Loss = Loss::NotReset;
    }
    return result;
}

void CDevice::UseKernels(const Kernels* kernels) {
    std::lock_guard lock(m_Mutex);
    m_Kernels = kernels;
}

std::uint32_t CDevice::GetDefaultPoolResourceCount() {
    std::lock_guard lock(m_Mutex);
    return static_cast<std::uint32_t>(std::count_if(m_Resources.begin(), m_Resources.end(), [](CResource* r) {
        return r->m_Pool == Pool::Default && r->m_Valid;
    }));
}

std::uint32_t CDevice::GetAvailableTextureMem() {
    std::lock_guard lock(m_Mutex);
    const std::uint64_t total = m_Direct3D->GetTextureMemory();
    return static_cast<std::uint32_t>(total > m_DefaultPoolBytes ? total - m_DefaultPoolBytes : 0);
}

HResult CDevice::ResourceManagerDiscardBytes(std::uint32_t) {
    return Result::Ok;
}

HResult CDevice::GetDirect3D(CDirect3D** direct3D) {
    if (direct3D == nullptr) {
        return Result::InvalidCall;
    }
    m_Direct3D->AddRef();
    *direct3D = m_Direct3D;
    return Result::Ok;
}

HResult CDevice::GetDeviceCaps(DeviceCaps* caps) {
    return m_Direct3D->GetDeviceCaps(0, m_Type, caps);
}

HResult CDevice::GetDisplayMode(DisplayMode* mode) {
    return m_Direct3D->GetAdapterDisplayMode(0, mode);
}

HResult CDevice::BeginScene() {
    std::lock_guard lock(m_Mutex);
    _UpdateLoss();
    if (m_Loss != Loss::None) {
        return Result::DeviceLost;
    }
    if (m_InScene) {
        return Result::InvalidCall;
    }
    m_InScene = true;
    return Result::Ok;
}

HResult CDevice::EndScene() {
    std::lock_guard lock(m_Mutex);
    if (!m_InScene) {
        return Result::InvalidCall;
    }
    m_InScene = false;
    _UpdateLoss();
    return m_Loss != Loss::None ? Result::DeviceLost : Result::Ok;
}

bool CDevice::_LockFrame(FrameRows* rows) {
    if (m_Target != nullptr && m_Target->LockFrame(m_FrontWidth, m_FrontHeight, rows)) {
        return true;
    }
    const std::size_t pixels =
        static_cast<std::size_t>(m_FrontWidth) * static_cast<std::size_t>(m_FrontHeight);
    if (m_FrontBuffer == nullptr) {
        m_FrontBuffer = AllocatePixelMemory(pixels * sizeof(std::uint32_t));
        if (m_FrontBuffer != nullptr) {
            std::fill_n(reinterpret_cast<std::uint32_t*>(m_FrontBuffer.get()), pixels, 0xFF000000u);
        }
    }
    rows->pixels = reinterpret_cast<std::uint32_t*>(m_FrontBuffer.get());
    rows->pitch = m_FrontWidth * 4;
    return false;
}

bool CDevice::_WaitsForDisplay() const {
    return m_Parameters.SwapEffect == SwapEffect::CopyVSync ||
           (!m_Parameters.Windowed &&
            m_Parameters.FullScreen_PresentationInterval != PresentIntervalImmediate);
}

bool CDevice::_PresentInKeptFrame() {
    const PixelRect& back = m_BackBuffer->_Pixels();
    // The window ignores the fourth byte, so these live there as they are.
    if (m_Target == nullptr || !m_Parameters.Windowed ||
        (back.format != Format::X8R8G8B8 && back.format != Format::A8R8G8B8) || back.width != m_FrontWidth ||
        back.height != m_FrontHeight) {
        return false;
    }
    FrameRows rows;
    if (!m_Target->KeepFrame(m_FrontWidth, m_FrontHeight, &rows, [this] { _TakeFrameBack(); })) {
        return false;
    }
    _CarryOutClear(m_BackBuffer);
    if (!m_FrameKept) {
        m_BackBuffer->_MoveInto(reinterpret_cast<std::uint8_t*>(rows.pixels), rows.pitch);
        m_FrameKept = true;
    }
    m_Target->ShowFrame(_WaitsForDisplay());
    return true;
}

void CDevice::_ReturnFrame() {
    if (m_FrameKept) {
        m_BackBuffer->_MoveHome();
        m_FrameKept = false;
        m_Target->DropFrame();
    }
}

void CDevice::_TakeFrameBack() {
    std::lock_guard lock(m_Mutex);
    if (m_FrameKept) {
        m_BackBuffer->_MoveHome();
        m_FrameKept = false;
    }
}

HResult CDevice::Present(const Rect* sourceRect, const Rect* destRect, IPresentTarget* overrideWindow,
                         const void* dirtyRegion) {
    std::lock_guard lock(m_Mutex);
    _UpdateLoss();
    if (m_Loss != Loss::None) {
        return Result::DeviceLost;
    }
    if (m_InScene || overrideWindow != nullptr || dirtyRegion != nullptr) {
        return Result::InvalidCall;
    }
    const PixelRect& back = m_BackBuffer->_Pixels();
    Rect source{0, 0, back.width, back.height};
    if (sourceRect != nullptr) {
        source = *sourceRect;
    }
    source.left = std::max(source.left, 0);
    source.top = std::max(source.top, 0);
    source.right = std::min(source.right, back.width);
    source.bottom = std::min(source.bottom, back.height);
    const int dx = destRect != nullptr ? destRect->left - source.left : 0;
    const int dy = destRect != nullptr ? destRect->top - source.top : 0;
    const bool whole = source.left == 0 && source.top == 0 && source.right == back.width &&
                       source.bottom == back.height && dx == 0 && dy == 0;
    if (whole && _PresentInKeptFrame()) {
        return Result::Ok;
    }
    // A part is copied into the frame, which the back buffer leaves first if it lives there.
    _ReturnFrame();
    FrameRows frame;
    const bool lent = _LockFrame(&frame);
    if (frame.pixels == nullptr) {
        return Result::OutOfVideoMemory;
    }
    // The kept clear, as a row read from the back buffer would give it once written.
    const std::vector<Rect>* kept = m_PendingClear.surface == m_BackBuffer ? &m_PendingClear.areas : nullptr;
    std::uint32_t keptColor = 0;
    if (kept != nullptr) {
        std::uint8_t pixel[4];
        WritePixel(back.format, pixel, m_PendingClear.color);
        ReadOpaqueRow(back.format, pixel, &keptColor, 1);
    }
    for (int y = source.top; y < source.bottom; ++y) {
        const int ty = y + dy;
        const int left = std::max(source.left, -dx);
        const int right = std::min(source.right, m_FrontWidth - dx);
        if (ty < 0 || ty >= m_FrontHeight || left >= right) {
            continue;
        }
        std::uint32_t* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(frame.pixels) +
                                                              ty * frame.pitch) +
                             left + dx;
        ReadOpaqueRow(back.format, back.bits + y * back.pitch + left * BytesPerPixel(back.format), row,
                      right - left);
        for (std::size_t k = 0; kept != nullptr && k < kept->size(); ++k) {
            const Rect& area = (*kept)[k];
            const int from = std::max(area.left, left), to = std::min(area.right, right);
            if (y >= area.top && y < area.bottom && from < to) {
                std::fill(row + (from - left), row + (to - left), keptColor);
            }
        }
    }
    if (lent) {
        m_Target->ShowFrame(_WaitsForDisplay());
    }
    return Result::Ok;
}

HResult CDevice::GetBackBuffer(std::uint32_t index, std::uint32_t type, CSurface** backBuffer) {
    std::lock_guard lock(m_Mutex);
    if (index != 0 || type != 0 || backBuffer == nullptr) {
        return Result::InvalidCall;
    }
    m_BackBuffer->AddRef();
    *backBuffer = m_BackBuffer;
    return Result::Ok;
}

HResult CDevice::GetFrontBuffer(CSurface* destination) {
    std::lock_guard lock(m_Mutex);
    if (destination == nullptr || !destination->_IsUsable()) {
        return Result::InvalidCall;
    }
    const PixelRect& pixels = destination->_Pixels();
    if (pixels.format != Format::A8R8G8B8 || pixels.width != m_FrontWidth || pixels.height != m_FrontHeight) {
        return Result::InvalidCall;
    }
    destination->_Written();
    // A window's frame stays lent until the next Present shows it again.
    FrameRows frame;
    _LockFrame(&frame);
    if (frame.pixels == nullptr) {
        return Result::OutOfVideoMemory;
    }
    for (int y = 0; y < m_FrontHeight; ++y) {
        CopyOpaque(reinterpret_cast<std::uint32_t*>(pixels.bits + y * pixels.pitch),
                   reinterpret_cast<const std::uint32_t*>(
                       reinterpret_cast<const std::uint8_t*>(frame.pixels) + y * frame.pitch),
                   m_FrontWidth);
    }
    return Result::Ok;
}

void CDevice::_Register(CResource* resource) {
    std::lock_guard lock(m_Mutex);
    m_Resources.push_back(resource);
}

void CDevice::_Forget(CResource* resource) {
    std::lock_guard lock(m_Mutex);
    const auto found = std::find(m_Resources.begin(), m_Resources.end(), resource);
    if (found != m_Resources.end()) {
        if (resource->m_Pool == Pool::Default && resource->m_Valid) {
            m_DefaultPoolBytes -= resource->m_Bytes;
        }
        m_Resources.erase(found);
    }
    for (CTexture*& texture : m_Textures) {
        if (static_cast<CResource*>(texture) == resource) {
            texture = nullptr;
        }
    }
    if (static_cast<CResource*>(m_PendingClear.surface) == resource) {
        m_PendingClear = {};
    }
    if (static_cast<CResource*>(m_Stream) == resource) {
        m_Stream = nullptr;
        m_StreamStride = 0;
    }
    if (static_cast<CResource*>(m_RenderTarget) == resource) {
        m_RenderTarget = resource == m_BackBuffer ? nullptr : m_BackBuffer;
        if (m_RenderTarget != nullptr) {
            m_Viewport = {0,
                          0,
                          static_cast<std::uint32_t>(m_BackBuffer->_Pixels().width),
                          static_cast<std::uint32_t>(m_BackBuffer->_Pixels().height),
                          0.0f,
                          1.0f};
        }
    }
}

} // namespace Platform::Gpu
