// Off-screen surfaces over DIB memory, and their registry.
#include "engine/base/graphics2d/DirectDrawSurface.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "platform/window/Display.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

using Auxiliary::ErrorPrint;
using Thread::CCriticalLock;

namespace {

// The depth a format asks for, or 0 when it cannot be made.
int GetRequestedDepth(int32_t format) {
    switch (format) {
    case FORMAT_R8G8B8:
        return 24;
    case FORMAT_A8R8G8B8:
    case FORMAT_X8R8G8B8:
        return 32;
    case FORMAT_R5G6B5:
        return 16;
    case FORMAT_X1R5G5B5:
    case FORMAT_A1R5G5B5:
        return 15;
    case FORMAT_DESKTOP: {
        const int depth = Platform::Window::GetDisplay().GetDesktopBits();
        if (depth != 15 && depth != 16 && depth != 24 && depth != 32) {
            ErrorPrint("CDirectDrawSurface::Create() %dbpp不明フォーマット[RGB:0x%X,0x%X,0x%X]", depth, 0u,
                       0u, 0u);
            return 0;
        }
        return depth;
    }
    default:
        return 0;
    }
}

Platform::Gdi::BitmapInfo MakeBitmapInfo(int width, int height, int depth) {
    Platform::Gdi::BitmapInfo info;
    info.header.size = sizeof(Platform::Gdi::BitmapInfoHeader);
    info.header.width = width;
    info.header.height = -height;
    info.header.planes = 1;
    info.header.bitCount = static_cast<uint16_t>(depth == 15 ? 16 : depth);
    info.header.compression =
        depth == 24 ? Platform::Gdi::kCompressionRgb : Platform::Gdi::kCompressionBitFields;
    const bool wide = depth == 32;
    const bool five = depth == 15;
    info.masks[0] = wide ? 0x00FF0000 : five ? 0x7C00 : 0xF800;
    info.masks[1] = wide ? 0x0000FF00 : five ? 0x03E0 : 0x07E0;
    info.masks[2] = wide ? 0x000000FF : 0x001F;
    return info;
}

} // namespace

CDirectDrawSurface::CDirectDrawSurface(CDirectDraw* owner) : m_pOwner(owner) {
    CDirectDrawSurfaceManager::GetInstance()->Add(owner, this);
}

CDirectDrawSurface::~CDirectDrawSurface() {
    Release();
    CDirectDrawSurfaceManager::GetInstance()->Remove(this);
}

void CDirectDrawSurface::Release() {
    Unlock();
    ReleaseDC();
    Platform::Gdi::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_Depth = 0;
    m_Width = 0;
    m_Height = 0;
}

bool CDirectDrawSurface::CreateSurface(int width, int height, int32_t format) {
    Release();
    if (m_pOwner == nullptr) {
        return false;
    }
    const int depth = GetRequestedDepth(format);
    if (depth == 0) {
        return false;
    }
    m_hBitmap = Platform::Gdi::CreateDIBSection(MakeBitmapInfo(width, height, depth), nullptr);
    if (m_hBitmap == nullptr) {
        Release();
        return false;
    }
    m_Depth = depth;
    m_Width = width;
    m_Height = height;
    return true;
}

bool CDirectDrawSurface::IsCreated() {
    return m_hBitmap != nullptr;
}

SIZE CDirectDrawSurface::GetSize() {
    return {m_Width, m_Height};
}

int32_t CDirectDrawSurface::GetFormat() {
    switch (m_Depth) {
    case 15:
        return FORMAT_X1R5G5B5;
    case 16:
        return FORMAT_R5G6B5;
    case 24:
        return FORMAT_R8G8B8;
    case 32:
        return FORMAT_X8R8G8B8;
    default:
        return 0;
    }
}

HDC CDirectDrawSurface::GetDC() {
    if (!IsCreated()) {
        return nullptr;
    }
    if (m_hDC != nullptr) {
        return m_hDC;
    }
    if (m_Locked) {
        ErrorPrint("CDirectDrawSurface::GetDC() Lock中にデバイスコンテキストを取得できません");
        return nullptr;
    }
    m_hDC = Platform::Gdi::CreateCompatibleDC();
    m_hOldBitmap = Platform::Gdi::SelectObject(m_hDC, m_hBitmap);
    return m_hDC;
}

bool CDirectDrawSurface::ReleaseDC() {
    if (!IsCreated() || m_hDC == nullptr) {
        return false;
    }
    Platform::Gdi::SelectObject(m_hDC, m_hOldBitmap);
    Platform::Gdi::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_hOldBitmap = nullptr;
    return true;
}

bool CDirectDrawSurface::Lock() {
    if (!IsCreated()) {
        return false;
    }
    if (m_Locked) {
        ErrorPrint("CDirectDrawSurface::Lock() Lock中に再度lockしようとしました");
        return false;
    }
    if (m_hDC != nullptr) {
        ErrorPrint("CDirectDrawSurface::Lock() デバイスコンテキスト取得中にLockはできません");
        return false;
    }
    m_Locked = true;
    return true;
}

bool CDirectDrawSurface::Unlock() {
    if (!IsCreated() || !m_Locked) {
        return false;
    }
    m_Locked = false;
    return true;
}

uint8_t* CDirectDrawSurface::GetBits() {
    return m_Locked ? m_hBitmap->GetBits() : nullptr;
}

int32_t CDirectDrawSurface::GetPitch() {
    return m_Locked ? m_hBitmap->GetStride() : 0;
}

CDirectDrawSurfaceManager* CDirectDrawSurfaceManager::GetInstance() {
    static CDirectDrawSurfaceManager instance;
    return &instance;
}

void CDirectDrawSurfaceManager::Add(CDirectDraw* owner, CDirectDrawSurface* surface) {
    CCriticalLock lock(&m_Section);
    if (!m_Walking) {
        m_Records.push_back({surface, owner, true});
    } else if (surface != m_pReleasing) {
        m_Pending.push_back({surface, owner, true});
    }
}

void CDirectDrawSurfaceManager::Remove(CDirectDrawSurface* surface) {
    CCriticalLock lock(&m_Section);
    auto isSurface = [surface](const Record& record) { return record.surface == surface; };
    auto found = std::find_if(m_Records.begin(), m_Records.end(), isSurface);
    if (!m_Walking) {
        if (found != m_Records.end()) {
            m_Records.erase(found);
        }
        return;
    }
    if (found != m_Records.end()) {
        found->alive = false;
        return;
    }
    // Made and destroyed within the walk.
    auto pending = std::find_if(m_Pending.begin(), m_Pending.end(), isSurface);
    if (pending != m_Pending.end()) {
        m_Pending.erase(pending);
    }
}

void CDirectDrawSurfaceManager::ReleaseAll(CDirectDraw* owner) {
    CCriticalLock lock(&m_Section);
    m_Walking = true;
    for (Record& record : m_Records) {
        if (!record.alive || record.owner != owner) {
            continue;
        }
        m_pReleasing = record.surface;
        record.surface->Release();
        // The owner is going: the surface can no longer be made, and a new owner at this address is not it.
        record.surface->m_pOwner = nullptr;
        record.owner = nullptr;
        m_pReleasing = nullptr;
    }
    m_Walking = false;
    m_Records.splice(m_Records.end(), m_Pending);
    m_Records.remove_if([](const Record& record) { return !record.alive; });
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
