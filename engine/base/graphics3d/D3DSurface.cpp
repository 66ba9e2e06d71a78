// Direct3D surfaces as 2D surfaces, and the copies between them.
#include "engine/base/graphics3d/D3DSurface.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics2d/ImageConvert.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "platform/gpu/Surface.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Auxiliary::ErrorPrint;
namespace G2 = Graphics2D;

int GetBitsPerPixel(int32_t format) {
    switch (format) {
    case 20:
        return 24;
    case 21:
    case 22:
    case 62:
    case 63:
    case 64:
    case 65:
    case 71:
    case 75:
    case 77:
    case 79:
    case 102:
        return 32;
    case 23:
    case 24:
    case 25:
    case 26:
    case 29:
    case 30:
    case 40:
    case 51:
    case 60:
    case 61:
    case 70:
    case 73:
    case 80:
    case 101:
        return 16;
    case 27:
    case 28:
    case 41:
    case 50:
    case 52:
        return 8;
    default:
        return 0;
    }
}

CD3DSurface::~CD3DSurface() {
    Release();
}

void CD3DSurface::Release() {
    Unlock();
    if (m_pSurface != nullptr) {
        m_pSurface->Release();
        m_pSurface = nullptr;
    }
}

bool CD3DSurface::IsCreated() {
    return m_pSurface != nullptr;
}

bool CD3DSurface::IsLocked() {
    return m_pBits != nullptr;
}

G2::SIZE CD3DSurface::GetSize() {
    const Gpu::SurfaceDesc desc = GetDesc();
    return {static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
}

int32_t CD3DSurface::GetFormat() {
    return static_cast<int32_t>(GetDesc().Format);
}

Gpu::SurfaceDesc CD3DSurface::GetDesc() {
    Gpu::SurfaceDesc desc;
    desc.Format = Gpu::Format::Unknown;
    if (m_pSurface != nullptr) {
        Gpu::SurfaceDesc read;
        const Gpu::HResult result = m_pSurface->GetDesc(&read);
        if (Gpu::Failed(result)) {
            ErrorPrint("CD3DSurface::GetDesc() GetDesc()に失敗[APIReturnValue:%s]",
                       HResultToString(result).c_str());
        } else {
            desc = read;
        }
    }
    return desc;
}

bool CD3DSurface::Lock() {
    if (m_pSurface == nullptr || IsLocked()) {
        return false;
    }
    m_Pitch = 0;
    m_pBits = nullptr;
    Gpu::LockedRect locked;
    const Gpu::HResult result = m_pSurface->LockRect(&locked, nullptr, 0);
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DSurface::Lock() LockRect()に失敗[APIReturnValue:%s]",
                   HResultToString(result).c_str());
        return false;
    }
    m_Pitch = locked.Pitch;
    m_pBits = static_cast<uint8_t*>(locked.pBits);
    return true;
}

void CD3DSurface::Unlock() {
    if (m_pSurface == nullptr || !IsLocked()) {
        return;
    }
    const Gpu::HResult result = m_pSurface->UnlockRect();
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DSurface::Unlock() UnlockRect()に失敗[APIReturnValue:%s]",
                   HResultToString(result).c_str());
    }
    m_Pitch = 0;
    m_pBits = nullptr;
}

bool CD3DSurface::Create(int32_t format, int width, int height) {
    Release();
    CD3DDevice* device = GetDevice();
    if (device == nullptr) {
        return false;
    }
    if (format == kBackBufferFormat) {
        format = device->GetBackBufferFormat();
    }
    if (Attach(device->CreateSurface(width, height, format))) {
        return true;
    }
    if (format == G2::FORMAT_X8R8G8B8 || format == G2::FORMAT_A8R8G8B8) {
        return Attach(device->CreateSurface(width, height, G2::FORMAT_A4R4G4B4));
    }
    return false;
}

bool CD3DSurface::CreateDepthStencil(int32_t format, int width, int height) {
    Release();
    CD3DDevice* device = GetDevice();
    return device != nullptr && Attach(device->CreateStencilSurface(width, height, format));
}

bool CD3DSurface::Attach(Gpu::CSurface* surface) {
    Release();
    if (surface == nullptr) {
        return false;
    }
    m_pSurface = surface;
    return true;
}

namespace {

// The surface format of an image's pixels by their bit count; 0, which no conversion takes, otherwise.
int32_t ImageFormat(G2::IImageFile* image) {
    switch (image->GetBitCount()) {
    case 15:
        return G2::FORMAT_X1R5G5B5;
    case 16:
        return G2::FORMAT_R5G6B5;
    case 24:
        return G2::FORMAT_R8G8B8;
    case 32:
        return G2::FORMAT_X8R8G8B8;
    default:
        return 0;
    }
}

} // namespace

bool CD3DSurface::LoadImage(G2::IImageFile* image, int32_t format, bool colorKey) {
    if (image == nullptr) {
        return false;
    }
    const G2::SIZE size = image->GetSize();
    if (!Create(format, size.cx, size.cy) || !Lock()) {
        return false;
    }
    const int32_t surfaceFormat = GetFormat();
    const bool converted =
        colorKey ? G2::ConvertImageToSurfaceColorKey(m_pBits, m_Pitch, surfaceFormat, image->GetBits(),
                                                     image->GetPitch(), ImageFormat(image),
                                                     image->GetAlphaBits(), image->GetAlphaPitch(),
                                                     GetColorKeyInFormat(), size.cx, size.cy)
                 : G2::ConvertImageToSurface(m_pBits, m_Pitch, surfaceFormat, image->GetBits(),
                                             image->GetPitch(), ImageFormat(image), image->GetAlphaBits(),
                                             image->GetAlphaPitch(), size.cx, size.cy);
    Unlock();
    return converted;
}

bool CD3DSurface::LoadImageAlpha(G2::IImageFile* image, int32_t format) {
    if (image == nullptr) {
        return false;
    }
    const G2::SIZE size = image->GetSize();
    if (!Create(format, size.cx, size.cy) || !Lock()) {
        return false;
    }
    const bool applied =
        G2::ApplyImageAlphaToSurface(m_pBits, m_Pitch, GetFormat(), image->GetBits(), image->GetPitch(),
                                     ImageFormat(image), size.cx, size.cy);
    Unlock();
    return applied;
}

bool CopySurfaceRect(CD3DSurface* destination, CD3DSurface* source, int dstX, int dstY, int srcX, int srcY,
                     int width, int height) {
    if (source == nullptr || destination == nullptr || source->GetD3DSurface() == nullptr ||
        destination->GetD3DSurface() == nullptr) {
        return false;
    }
    CD3DDevice* device = CD3DDeviceReference::GetDevice();
    return device != nullptr &&
           device->CopyRects(destination->GetD3DSurface(), source->GetD3DSurface(), Gpu::Point{dstX, dstY},
                             Gpu::Rect{srcX, srcY, srcX + width, srcY + height});
}

bool CopyTextureSurfaceRect(CD3DSurface* destination, ID3DTexture* source, int dstX, int dstY, int srcX,
                            int srcY, int width, int height) {
    if (source == nullptr || !source->IsCreated() || destination == nullptr || !destination->IsCreated() ||
        !source->AcquireSurface()) {
        return false;
    }
    const bool copied =
        CopySurfaceRect(destination, source->GetSurfaceObject(), dstX, dstY, srcX, srcY, width, height);
    source->ReleaseSurface();
    return copied;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
