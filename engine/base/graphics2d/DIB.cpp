// The system-memory surface and the DIB section.
#include "engine/base/graphics2d/DIB.h"

#include "engine/base/allocator/Allocator.h"
#include "engine/base/graphics2d/ImageConvert.h"
#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/SurfaceLocker.h"
#include "engine/base/graphics2d/SurfaceManager.h"
#include "platform/window/Display.h"

#include <cstring>
#include <limits>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

using Allocator::MemAlloc;
using Allocator::MemFree;

namespace {

constexpr int64_t kMaxSurfaceBytes = std::numeric_limits<int32_t>::max();

// The format of a file's pixels by its bits per pixel.
int32_t GetImageFormat(int bitCount) {
    switch (bitCount) {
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

} // namespace

int32_t ResolveDesktopFormat(int32_t format, bool* desktop) {
    *desktop = false;
    if (format != FORMAT_DESKTOP) {
        return format;
    }
    *desktop = true;
    switch (Platform::Window::GetDisplay().GetDesktopBits()) {
    case 15:
    case 16:
        return FORMAT_R5G6B5;
    case 24:
        return FORMAT_R8G8B8;
    case 32:
        return FORMAT_X8R8G8B8;
    default:
        return FORMAT_DESKTOP;
    }
}

CDIB::~CDIB() {
    Release();
}

void CDIB::Release() {
    CSurfaceManager::GetInstance()->Remove(this);
    Unlock();
    ReleaseDC();
    _ReleaseStorage();
    MemFree(m_pAlphaBits);
    m_pAlphaBits = nullptr;
    m_Format = 0;
    m_DesktopFormat = false;
    m_Pitch = 0;
    m_AlphaPitch = 0;
    m_ColorKeyFlag = false;
    m_Width = 0;
    m_Height = 0;
    m_FileName.clear();
}

void CDIB::_ReleaseStorage() {
    MemFree(m_pBits);
    m_pBits = nullptr;
}

bool CDIB::IsCreated() {
    return m_pBits != nullptr;
}

bool CDIB::IsColorKeyEnabled() {
    return m_ColorKeyFlag;
}

bool CDIB::HasAlphaPlane() {
    return m_pAlphaBits != nullptr;
}

SIZE CDIB::GetSize() {
    return {m_Width, m_Height};
}

int32_t CDIB::GetFormat() {
    return m_Format;
}

HBITMAP CDIB::GetHBitmap() {
    return nullptr;
}

int CDIB::GetSurfaceType() {
    return SURFACE_TYPE_DIB;
}

HDC CDIB::GetDC() {
    return nullptr;
}

void CDIB::ReleaseDC() {}

bool CDIB::Lock() {
    return true;
}

void CDIB::Unlock() {}

uint8_t* CDIB::GetBits() {
    return m_pBits;
}

uint8_t* CDIB::GetAlphaBits() {
    return m_pAlphaBits;
}

int32_t CDIB::GetPitch() {
    return m_Pitch;
}

int32_t CDIB::GetAlphaPitch() {
    return m_AlphaPitch;
}

bool CDIB::Restore() {
    if (!IsCreated()) {
        return false;
    }
    const bool colorKeyFlag = m_ColorKeyFlag;
    const bool alphaPlane = HasAlphaPlane();
    const int32_t width = m_Width;
    const int32_t height = m_Height;
    const int32_t format = m_DesktopFormat ? FORMAT_DESKTOP : m_Format;
    const std::string fileName = m_FileName;
    if (!fileName.empty()) {
        return Load(fileName, colorKeyFlag, format, false);
    }
    return Create(width, height, alphaPlane, colorKeyFlag, format, false);
}

bool CDIB::_SetLayout(int width, int height, bool colorKeyFlag, int32_t format) {
    Release();
    bool desktop = false;
    const int32_t resolved = ResolveDesktopFormat(format, &desktop);
    if (width < 1 || height < 1 || !IsPixelFormat(resolved)) {
        return false;
    }
    const int64_t pitch = (static_cast<int64_t>(width) * GetBytesPerPixel(resolved) + 3) / 4 * 4;
    if (pitch > kMaxSurfaceBytes / height) {
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Format = resolved;
    m_DesktopFormat = desktop;
    m_Pitch = static_cast<int32_t>(pitch);
    m_ColorKeyFlag = colorKeyFlag;
    return true;
}

bool CDIB::_CreateAlphaPlane(bool alphaPlane) {
    if (!alphaPlane) {
        return true;
    }
    m_AlphaPitch = m_Width;
    return AllocAlphaPlane(&m_pAlphaBits, static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height));
}

bool CDIB::Create(int width, int height, bool alphaPlane, bool colorKeyFlag, int32_t format, bool) {
    if (!_SetLayout(width, height, colorKeyFlag, format)) {
        Release();
        return false;
    }
    m_pBits = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(m_Pitch) * static_cast<size_t>(m_Height)));
    if (m_pBits == nullptr || !_CreateAlphaPlane(alphaPlane)) {
        Release();
        return false;
    }
    CSurfaceManager::GetInstance()->Add(this);
    return true;
}

bool CDIB::Load(const std::string& path, bool colorKeyFlag, int32_t format, bool needDC) {
    Release();
    CImageFile image;
    if (!image.Load(path)) {
        Release();
        return false;
    }
    const SIZE size = image.GetSize();
    if (!Create(size.cx, size.cy, false, colorKeyFlag, format, needDC) || !_CopyImage(image)) {
        Release();
        return false;
    }
    m_FileName = path;
    return true;
}

bool CDIB::_CopyImage(IImageFile& image) {
    {
        CSurfaceLocker locker(this);
        if (!locker.IsLocked() ||
            !ConvertImageRows(GetBits(), image.GetBits(), GetFormat(), GetImageFormat(image.GetBitCount()),
                              GetPitch(), image.GetPitch(), m_Width, m_Height)) {
            return false;
        }
    }
    if (const uint8_t* plane = image.GetAlphaBits()) {
        m_AlphaPitch = image.GetAlphaPitch();
        const size_t bytes = static_cast<size_t>(m_AlphaPitch) * static_cast<size_t>(m_Height);
        if (!AllocAlphaPlane(&m_pAlphaBits, bytes)) {
            return false;
        }
        std::memcpy(m_pAlphaBits, plane, bytes);
    }
    Platform::Gdi::GdiFlush();
    return true;
}

CDIBSection::~CDIBSection() {
    Release();
}

void CDIBSection::_ReleaseStorage() {
    Platform::Gdi::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_pBits = nullptr;
}

bool CDIBSection::IsCreated() {
    return m_hBitmap != nullptr;
}

HBITMAP CDIBSection::GetHBitmap() {
    return m_hBitmap;
}

int CDIBSection::GetSurfaceType() {
    return SURFACE_TYPE_DIB_SECTION;
}

HDC CDIBSection::GetDC() {
    if (!IsCreated()) {
        return nullptr;
    }
    ReleaseDC();
    Platform::Gdi::GdiFlush();
    m_hDC = Platform::Gdi::CreateCompatibleDC();
    m_hOldBitmap = Platform::Gdi::SelectObject(m_hDC, m_hBitmap);
    return m_hDC;
}

void CDIBSection::ReleaseDC() {
    if (!IsCreated() || m_hDC == nullptr) {
        return;
    }
    Platform::Gdi::SelectObject(m_hDC, m_hOldBitmap);
    Platform::Gdi::DeleteDC(m_hDC);
    Platform::Gdi::GdiFlush();
    m_hDC = nullptr;
    m_hOldBitmap = nullptr;
}

bool CDIBSection::Lock() {
    if (!m_Locked) {
        Platform::Gdi::GdiFlush();
    }
    m_Locked = true;
    return true;
}

void CDIBSection::Unlock() {
    if (m_Locked) {
        Platform::Gdi::GdiFlush();
    }
    m_Locked = false;
}

bool CDIBSection::Create(int width, int height, bool alphaPlane, bool colorKeyFlag, int32_t format, bool) {
    if (!_SetLayout(width, height, colorKeyFlag, format)) {
        Release();
        return false;
    }
    Platform::Gdi::BitmapInfo info;
    info.header.size = sizeof(Platform::Gdi::BitmapInfoHeader);
    info.header.width = m_Width;
    info.header.height = -m_Height;
    info.header.planes = 1;
    info.header.bitCount = static_cast<uint16_t>(GetBitsPerPixel(m_Format));
    info.header.compression =
        info.header.bitCount == 24 ? Platform::Gdi::kCompressionRgb : Platform::Gdi::kCompressionBitFields;
    info.header.sizeImage = static_cast<uint32_t>(m_Pitch) * static_cast<uint32_t>(m_Height);
    switch (m_Format) {
    case FORMAT_A8R8G8B8:
    case FORMAT_X8R8G8B8:
        info.masks[0] = 0x00FF0000;
        info.masks[1] = 0x0000FF00;
        info.masks[2] = 0x000000FF;
        break;
    case FORMAT_R5G6B5:
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
        break;
    case FORMAT_X1R5G5B5:
    case FORMAT_A1R5G5B5:
        info.masks[0] = 0x7C00;
        info.masks[1] = 0x03E0;
        info.masks[2] = 0x001F;
        break;
    default:
        break;
    }
    void* bits = nullptr;
    m_hBitmap = Platform::Gdi::CreateDIBSection(info, &bits);
    if (m_hBitmap == nullptr) {
        Release();
        return false;
    }
    m_pBits = static_cast<uint8_t*>(bits);
    if (!_CreateAlphaPlane(alphaPlane)) {
        Release();
        return false;
    }
    CSurfaceManager::GetInstance()->Add(this);
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
