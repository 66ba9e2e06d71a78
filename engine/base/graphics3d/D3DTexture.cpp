// The Direct3D texture: creation, loading, locking, copies, fills and its part in device loss.
#include "engine/base/graphics3d/D3DTexture.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "platform/gpu/Caps.h"
#include "platform/gpu/Surface.h"
#include "platform/gpu/Texture.h"

#include <algorithm>
#include <bit>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Auxiliary::ErrorPrint;
using Thread::CCriticalLock;
namespace G2 = Graphics2D;

namespace {

bool IsDepthFormat(int32_t format) {
    switch (format) {
    case 70:
    case 71:
    case 73:
    case 75:
    case 77:
    case 79:
    case 80:
        return true;
    default:
        return false;
    }
}

bool FallsBackToA4R4G4B4(int32_t format) {
    return format == G2::FORMAT_A8R8G8B8 || format == G2::FORMAT_X8R8G8B8 || format == G2::FORMAT_R5G6B5 ||
           format == G2::FORMAT_X1R5G5B5;
}

uint32_t TextureBytes(int width, int height) {
    return static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
}

} // namespace

CD3DTexture::~CD3DTexture() {
    Release();
}

bool CD3DTexture::Create(int width, int height, int32_t format, int32_t pool, bool renderTarget) {
    CCriticalLock lock(&m_Section);
    Release();
    CD3DDevice* device = GetDevice();
    CD3DDeviceCaps* caps = GetDeviceCaps();
    if (device == nullptr || caps == nullptr || width < 1 || height < 1) {
        return false;
    }
    const int32_t requested = format;
    bool followsBackBuffer = false;
    if (format == kBackBufferFormat) {
        format = device->GetBackBufferFormat();
        followsBackBuffer = true;
    }
    if (!caps->IsTextureFormat(format, renderTarget, IsDepthFormat(format))) {
        if (FallsBackToA4R4G4B4(requested)) {
            return Create(width, height, G2::FORMAT_A4R4G4B4, pool, renderTarget);
        }
        ErrorPrint("CD3DTexture::Create() 対応しないテクスチャフォーマット[%d]", requested);
        return false;
    }
    int textureWidth = PowerOfTwoAtLeast(width);
    int textureHeight = PowerOfTwoAtLeast(height);
    if ((caps->GetTextureCaps() & Gpu::CapBits::TextureSquareOnly) != 0) {
        textureWidth = textureHeight = std::max(textureWidth, textureHeight);
    }
    const int maxWidth = std::min(static_cast<int>(caps->GetMaxTextureWidth()), kMaxTextureSide);
    const int maxHeight = std::min(static_cast<int>(caps->GetMaxTextureHeight()), kMaxTextureSide);
    if (textureWidth > maxWidth || textureHeight > maxHeight) {
        ErrorPrint("CD3DTexture::Create() テクスチャサイズオーバー [作成サイズ:%d,%d][最大サイズ:%d,%d]",
                   width, height, maxWidth, maxHeight);
        return false;
    }
    m_pTexture = device->CreateTexture(textureWidth, textureHeight, format, pool, renderTarget);
    if (m_pTexture == nullptr) {
        Release();
        if (pool == kPoolDefault) {
            return Create(width, height, requested, kPoolManaged, renderTarget);
        }
        return false;
    }
    m_Holding.store(true, std::memory_order_release);
    const Gpu::SurfaceDesc desc = GetDesc();
    m_Format = static_cast<int32_t>(desc.Format);
    m_Pool = static_cast<int32_t>(desc.Pool);
    m_RenderTarget = renderTarget;
    m_Width = width;
    m_Height = height;
    m_TextureWidth = static_cast<int32_t>(desc.Width);
    m_TextureHeight = static_cast<int32_t>(desc.Height);
    m_ColorKeyed = false;
    m_FollowsBackBuffer = followsBackBuffer;
    if (IsAutoRestore()) {
        RegisterRestore3DResource(this);
    }
    caps->AddTextureBytes(TextureBytes(m_TextureWidth, m_TextureHeight));
    return true;
}

bool CD3DTexture::LoadImage(G2::IImageFile* image, int32_t format, int32_t pool, bool colorKey) {
    CCriticalLock lock(&m_Section);
    Release();
    if (GetDevice() == nullptr || image == nullptr || !image->IsLoaded()) {
        return false;
    }
    const G2::SIZE size = image->GetSize();
    CD3DSurface staging;
    if (!Create(size.cx, size.cy, format, pool, false)) {
        return false;
    }
    staging.SetColorKey(GetColorKeyInFormat());
    if (!staging.LoadImage(image, GetFormat(), colorKey) ||
        !CopyFromSurface(&staging, 0, 0, 0, 0, size.cx, size.cy)) {
        Release();
        return false;
    }
    m_FileName = image->GetName();
    m_ColorKeyed = colorKey;
    return true;
}

bool CD3DTexture::LoadImageAlpha(G2::IImageFile* image, int32_t format, int32_t pool) {
    CCriticalLock lock(&m_Section);
    Release();
    if (GetDevice() == nullptr || image == nullptr || !image->IsLoaded()) {
        return false;
    }
    const G2::SIZE size = image->GetSize();
    CD3DSurface staging;
    if (!Create(size.cx, size.cy, format, pool, false) || !staging.LoadImageAlpha(image, GetFormat()) ||
        !CopyFromSurface(&staging, 0, 0, 0, 0, size.cx, size.cy)) {
        Release();
        return false;
    }
    m_FileName = image->GetName();
    m_LoadedWithAlpha = true;
    return true;
}

bool CD3DTexture::LoadFile(const std::string& path, int32_t format, int32_t pool, bool colorKey) {
    CCriticalLock lock(&m_Section);
    Release();
    G2::CImageFile image;
    if (!image.Load(path)) {
        return false;
    }
    if (!LoadImage(&image, format, pool, colorKey)) {
        Release();
        return false;
    }
    return true;
}

bool CD3DTexture::LoadFileAlpha(const std::string& path, int32_t format, int32_t pool) {
    CCriticalLock lock(&m_Section);
    Release();
    G2::CImageFile image;
    if (!image.Load(path)) {
        return false;
    }
    if (!LoadImageAlpha(&image, format, pool)) {
        Release();
        return false;
    }
    return true;
}

bool CD3DTexture::BltFromSurface(G2::ISurface* source, int dstX, int dstY, int srcX, int srcY, int width,
                                 int height) {
    CCriticalLock lock(&m_Section);
    if (source == nullptr || !IsCreated() || !source->IsCreated()) {
        return false;
    }
    CD3DSurface staging;
    return staging.Create(m_Format, width, height) &&
           G2::BlitSurfaceRect(&staging, source, 0, 0, {srcX, srcY, srcX + width, srcY + height}) &&
           CopyFromSurface(&staging, dstX, dstY, 0, 0, width, height);
}

void CD3DTexture::Release() {
    if (!m_Holding.load(std::memory_order_acquire)) {
        // Every field is as Release leaves it; only a registration made meanwhile may be left to drop.
        UnregisterRestore3DResource(this);
        return;
    }
    CCriticalLock lock(&m_Section);
    UnregisterRestore3DResource(this);
    Unlock();
    ReleaseSurface();
    // Only a texture that holds a device texture is ever recorded on a stage.
    CD3DDevice* device = m_pTexture != nullptr ? GetDevice() : nullptr;
    if (device != nullptr) {
        CCriticalLock deviceLock(device->GetSection());
        for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
            if (device->GetTexture(stage) == this) {
                device->SetTexture(nullptr, stage);
            }
        }
    }
    if (m_pTexture != nullptr) {
        if (CD3DDeviceCaps* caps = GetDeviceCaps()) {
            caps->SubTextureBytes(TextureBytes(m_TextureWidth, m_TextureHeight));
        }
        m_pTexture->Release();
        m_pTexture = nullptr;
    }
    m_Format = 0;
    m_Pool = 0;
    m_RenderTarget = false;
    m_Locked = false;
    m_ColorKeyed = false;
    m_SurfaceAcquired = false;
    m_FollowsBackBuffer = false;
    m_LoadedWithAlpha = false;
    m_FileName.clear();
    m_RestoreInfo = D3DTextureRestoreInfo{};
    m_Width = 0;
    m_Height = 0;
    m_TextureWidth = 0;
    m_TextureHeight = 0;
    m_LockedRect = Gpu::LockedRect{};
    m_Holding.store(false, std::memory_order_release);
}

bool CD3DTexture::IsCreated() {
    CCriticalLock lock(&m_Section);
    return m_pTexture != nullptr;
}

G2::SIZE CD3DTexture::GetSize() {
    CCriticalLock lock(&m_Section);
    return {m_Width, m_Height};
}

int32_t CD3DTexture::GetFormat() {
    CCriticalLock lock(&m_Section);
    return m_Format;
}

bool CD3DTexture::Lock() {
    CCriticalLock lock(&m_Section);
    if (m_pTexture == nullptr || m_Locked) {
        return false;
    }
    m_LockedRect = Gpu::LockedRect{};
    const Gpu::HResult result = m_pTexture->LockRect(0, &m_LockedRect, nullptr, 0);
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DTexture::Lock() LockRect()に失敗[APIReturnValue：%d]", result);
        m_LockedRect = Gpu::LockedRect{};
        return false;
    }
    m_Locked = true;
    return true;
}

void CD3DTexture::Unlock() {
    CCriticalLock lock(&m_Section);
    if (m_pTexture == nullptr || !m_Locked) {
        return;
    }
    const Gpu::HResult result = m_pTexture->UnlockRect(0);
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DTexture::Unlock() UnlockRect()に失敗[APIReturnValue：%d]", result);
    }
    m_Locked = false;
    m_LockedRect = Gpu::LockedRect{};
}

uint8_t* CD3DTexture::GetBits() {
    CCriticalLock lock(&m_Section);
    return IsLocked() ? static_cast<uint8_t*>(m_LockedRect.pBits) : nullptr;
}

int32_t CD3DTexture::GetPitch() {
    CCriticalLock lock(&m_Section);
    return IsLocked() ? m_LockedRect.Pitch : 0;
}

bool CD3DTexture::Restore() {
    OnDeviceRestore();
    return true;
}

bool CD3DTexture::Clear() {
    CCriticalLock lock(&m_Section);
    if (m_Pool != kPoolDefault) {
        return ISurface::Clear();
    }
    return Fill(0);
}

bool CD3DTexture::Fill(uint32_t color) {
    CCriticalLock lock(&m_Section);
    return FillRect(color, {0, 0, m_TextureWidth, m_TextureHeight});
}

bool CD3DTexture::FillRect(uint32_t color, G2::RECT rect) {
    CCriticalLock lock(&m_Section);
    if (m_Pool != kPoolDefault) {
        return ISurface::FillRect(color, rect);
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    CD3DSurface staging;
    return IsCreated() && staging.Create(m_Format, width, height) &&
           staging.FillRect(color, {0, 0, width, height}) &&
           CopyFromSurface(&staging, rect.left, rect.top, 0, 0, width, height);
}

G2::SIZE CD3DTexture::GetTextureSize() {
    CCriticalLock lock(&m_Section);
    return {m_TextureWidth, m_TextureHeight};
}

int32_t CD3DTexture::GetPool() {
    CCriticalLock lock(&m_Section);
    return m_Pool;
}

bool CD3DTexture::IsRenderTarget() {
    CCriticalLock lock(&m_Section);
    return m_RenderTarget;
}

Gpu::CTexture* CD3DTexture::GetD3DTexture() {
    CCriticalLock lock(&m_Section);
    return m_pTexture;
}

bool CD3DTexture::IsLocked() {
    CCriticalLock lock(&m_Section);
    return m_Locked && m_LockedRect.pBits != nullptr;
}

bool CD3DTexture::AcquireSurface() {
    CCriticalLock lock(&m_Section);
    if (m_pTexture == nullptr || m_SurfaceAcquired) {
        return false;
    }
    if (!m_SurfaceObject.Attach(GetSurface())) {
        ReleaseSurface();
        return false;
    }
    m_SurfaceAcquired = true;
    return true;
}

bool CD3DTexture::ReleaseSurface() {
    CCriticalLock lock(&m_Section);
    if (m_pTexture == nullptr || !m_SurfaceAcquired) {
        return false;
    }
    m_SurfaceObject.Release();
    m_SurfaceAcquired = false;
    return true;
}

bool CD3DTexture::IsSurfaceAcquired() {
    CCriticalLock lock(&m_Section);
    return m_SurfaceAcquired;
}

Gpu::CSurface* CD3DTexture::GetSurface() {
    CCriticalLock lock(&m_Section);
    if (m_pTexture == nullptr) {
        return nullptr;
    }
    Gpu::CSurface* surface = nullptr;
    const Gpu::HResult result = m_pTexture->GetSurfaceLevel(0, &surface);
    if (Gpu::Failed(result)) {
        ErrorPrint("CD3DTexture::GetSurface() GetSurfaceLevel()に失敗[APIReturnValue:%s]",
                   HResultToString(result).c_str());
        return nullptr;
    }
    return surface;
}

Gpu::SurfaceDesc CD3DTexture::GetDesc() {
    CCriticalLock lock(&m_Section);
    Gpu::SurfaceDesc desc;
    desc.Format = Gpu::Format::Unknown;
    if (m_pTexture != nullptr) {
        Gpu::SurfaceDesc read;
        const Gpu::HResult result = m_pTexture->GetLevelDesc(0, &read);
        if (Gpu::Failed(result)) {
            ErrorPrint("CD3DTexture::GetDesc() GetLevelDesc()に失敗[APIReturnValue:%s]",
                       HResultToString(result).c_str());
        } else {
            desc = read;
        }
    }
    return desc;
}

bool CD3DTexture::CopyFromSurface(CD3DSurface* source, int dstX, int dstY, int srcX, int srcY, int width,
                                  int height) {
    CCriticalLock lock(&m_Section);
    if (source == nullptr || !IsCreated() || !source->IsCreated() || !AcquireSurface()) {
        return false;
    }
    const bool copied = CopySurfaceRect(&m_SurfaceObject, source, dstX, dstY, srcX, srcY, width, height);
    ReleaseSurface();
    return copied;
}

bool CD3DTexture::CopyFromTexture(ID3DTexture* source, int dstX, int dstY, int srcX, int srcY, int width,
                                  int height) {
    CCriticalLock lock(&m_Section);
    if (source == nullptr || !IsCreated() || !source->IsCreated() || !source->AcquireSurface()) {
        return false;
    }
    const bool copied = CopyFromSurface(source->GetSurfaceObject(), dstX, dstY, srcX, srcY, width, height);
    source->ReleaseSurface();
    return copied;
}

D3DTextureRestoreInfo CD3DTexture::_MakeRestoreInfo(bool lost, bool invalidated) {
    D3DTextureRestoreInfo info;
    info.lost = lost;
    info.invalidated = invalidated;
    info.width = m_Width;
    info.height = m_Height;
    info.format = m_FollowsBackBuffer ? kBackBufferFormat : m_Format;
    info.pool = m_Pool;
    info.renderTarget = m_RenderTarget;
    info.colorKeyed = m_ColorKeyed;
    info.fileName = m_FileName;
    info.loadedWithAlpha = m_LoadedWithAlpha;
    return info;
}

void CD3DTexture::_Rebuild(const D3DTextureRestoreInfo& info) {
    Release();
    if (info.fileName.empty()) {
        Create(info.width, info.height, info.format, info.pool, info.renderTarget);
    } else if (info.loadedWithAlpha) {
        LoadFileAlpha(info.fileName, info.format, info.pool);
    } else {
        LoadFile(info.fileName, info.format, info.pool, info.colorKeyed);
    }
}

void CD3DTexture::OnDeviceLost() {
    CCriticalLock lock(&m_Section);
    if (!IsCreated() && m_RestoreInfo.invalidated) {
        return;
    }
    const D3DTextureRestoreInfo info = _MakeRestoreInfo(true, false);
    Release();
    m_RestoreInfo = info;
    m_Holding.store(true, std::memory_order_release);
}

void CD3DTexture::OnDeviceRestore() {
    CCriticalLock lock(&m_Section);
    if (!m_RestoreInfo.lost || m_RestoreInfo.invalidated) {
        return;
    }
    const D3DTextureRestoreInfo info = m_RestoreInfo;
    _Rebuild(info);
}

void CD3DTexture::OnDeviceDestroy() {
    CCriticalLock lock(&m_Section);
    Release();
}

void CD3DTexture::Invalidate() {
    CCriticalLock lock(&m_Section);
    if (!IsCreated()) {
        return;
    }
    const D3DTextureRestoreInfo info = _MakeRestoreInfo(false, true);
    Release();
    m_RestoreInfo = info;
    m_Holding.store(true, std::memory_order_release);
}

void CD3DTexture::Revalidate() {
    CCriticalLock lock(&m_Section);
    if (!m_RestoreInfo.invalidated) {
        return;
    }
    const D3DTextureRestoreInfo info = m_RestoreInfo;
    _Rebuild(info);
}

bool CopyD3DTextureToSurface(CD3DTexture* texture, G2::ISurface* destination, int dstX, int dstY, int srcX,
                             int srcY, int width, int height) {
    if (texture == nullptr || destination == nullptr || !destination->IsCreated() || !texture->IsCreated()) {
        return false;
    }
    CCriticalLock lock(texture->GetSection());
    CD3DSurface staging;
    return staging.Create(texture->GetFormat(), width, height) &&
           CopyTextureSurfaceRect(&staging, texture, 0, 0, srcX, srcY, width, height) &&
           G2::BlendSurface(&staging, destination, 255, dstX, dstY);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
