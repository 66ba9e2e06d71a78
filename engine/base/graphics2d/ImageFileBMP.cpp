// Reading BMP files with their alpha side files, and writing surfaces as 24-bit BMP files.
#include "engine/base/graphics2d/ImageFileBMP.h"

#include "engine/base/allocator/Allocator.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/File.h"
#include "engine/base/graphics2d/Surface.h"
#include "engine/base/graphics2d/SurfaceLocker.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

using Allocator::MemAlloc;
using Allocator::MemFree;

namespace {

constexpr uint16_t kBitmapType = 0x4D42; // "BM"
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kPaletteBytes = 1024;
constexpr int32_t kMaxSide = 32768;
constexpr int64_t kMaxPixelBytes = int64_t{256} << 20;
constexpr uint32_t kHeadersBytes = kFileHeaderBytes + kInfoHeaderBytes;
constexpr uint32_t kWholeReadBytes = 4u << 20;
// Room before the file in its block, so that the pixels after the usual headers keep the heap's alignment.
constexpr uint32_t kLead = (16 - kHeadersBytes % 16) % 16;

struct FreeBlock {
    void operator()(uint8_t* block) const { MemFree(block); }
};
using Block = std::unique_ptr<uint8_t, FreeBlock>;

uint16_t Read16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t Read32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void Write16(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

void Write32(uint8_t* bytes, uint32_t value) {
    Write16(bytes, value);
    Write16(bytes + 2, value >> 16);
}

bool ReadWhole(File::IFile& file, void* buffer, int64_t bytes) {
    return file.Read(buffer, static_cast<uint32_t>(bytes), 1) == 1;
}

} // namespace

CImageFileBMP::~CImageFileBMP() {
    Close();
}

int32_t CImageFileBMP::CalcPitch(int bitCount, int32_t width) {
    switch (bitCount) {
    case 8:
        return (width + 3) & ~3;
    case 24:
        return (width * 3 + 3) & ~3;
    case 32:
        return width * 4;
    default:
        return 0;
    }
}

int32_t CImageFileBMP::CalcAlphaPitch(int32_t width) {
    return width;
}

bool CImageFileBMP::Load(const std::string& path) {
    Close();
    File::CFile file;
    if (file.Load(path) != 1 || !_ReadFile(file)) {
        Close();
        return false;
    }
    file.Close();
    _LoadAlpha(path);
    m_FileName = path;
    return true;
}

// A file of up to kWholeReadBytes, headers and pixels, comes in one read: each system call costs a small
// picture about as much as its pixels do. A larger one reads its headers first, then its pixels after them.
bool CImageFileBMP::_ReadFile(File::IFile& file) {
    const uint32_t fileSize = file.GetSize();
    const uint32_t first = fileSize <= kWholeReadBytes ? fileSize : kHeadersBytes;
    if (first < kHeadersBytes) {
        return false;
    }
    Block block(static_cast<uint8_t*>(MemAlloc(size_t{kLead} + first + 1)));
    if (block == nullptr || !ReadWhole(file, block.get() + kLead, first)) {
        return false;
    }
    const uint8_t* headers = block.get() + kLead;
    m_FileHeader.type = Read16(headers);
    m_FileHeader.size = Read32(headers + 2);
    m_FileHeader.reserved1 = Read16(headers + 6);
    m_FileHeader.reserved2 = Read16(headers + 8);
    m_FileHeader.offBits = Read32(headers + 10);
    std::memcpy(&m_InfoHeader, headers + kFileHeaderBytes, kInfoHeaderBytes);
    const Platform::Gdi::BitmapInfoHeader& header = m_InfoHeader;
    const int bitCount = header.bitCount;
    if (m_FileHeader.type != kBitmapType || header.size < kInfoHeaderBytes || header.width < 1 ||
        header.width > kMaxSide || header.height == 0 || header.height < -kMaxSide ||
        header.height > kMaxSide || (bitCount != 8 && bitCount != 24 && bitCount != 32)) {
        return false;
    }
    const int32_t width = header.width;
    const int32_t height = header.height < 0 ? -header.height : header.height;
    const int32_t pitch = CalcPitch(bitCount == 8 ? 24 : bitCount, width);
    const int64_t bytes = static_cast<int64_t>(pitch) * height;
    const int64_t filePitch = CalcPitch(bitCount, width);
    const int64_t fileBytes = filePitch * height;
    // The pixels follow the info header whatever the file header's offset says.
    const int64_t pixelStart = int64_t{kFileHeaderBytes} + header.size;
    const int64_t dataStart = pixelStart + (bitCount == 8 ? kPaletteBytes : 0);
    if (bytes > kMaxPixelBytes || dataStart > std::numeric_limits<int32_t>::max() ||
        dataStart + fileBytes > static_cast<int64_t>(fileSize)) {
        return false;
    }
    if (const int64_t needed = dataStart + fileBytes; needed > first) {
        Block whole(static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(kLead + needed + 1))));
        if (whole == nullptr) {
            return false;
        }
        std::memcpy(whole.get(), block.get(), size_t{kLead} + first);
        if (!ReadWhole(file, whole.get() + kLead + first, needed - first)) {
            return false;
        }
        block = std::move(whole);
    }
    const uint8_t* data = block.get() + kLead + dataStart;
    if (bitCount == 8) {
        Block converted(static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes) + 1)));
        if (converted == nullptr) {
            return false;
        }
        const uint8_t* palette = block.get() + kLead + pixelStart;
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* source = data + y * filePitch;
            uint8_t* row = converted.get() + static_cast<int64_t>(y) * pitch;
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* entry = palette + source[x] * 4;
                row[x * 3] = entry[0];
                row[x * 3 + 1] = entry[1];
                row[x * 3 + 2] = entry[2];
            }
        }
        m_InfoHeader.bitCount = 24;
        block = std::move(converted);
    } else if (dataStart != kHeadersBytes) {
        // Pixels after a longer header are moved to the block's start, where they keep the heap's alignment.
        std::memmove(block.get(), data, static_cast<size_t>(fileBytes));
    }
    const bool inPlace = bitCount != 8 && dataStart == kHeadersBytes;
    m_pBlock = block.release();
    m_pBits = inPlace ? m_pBlock + kLead + kHeadersBytes : m_pBlock;
    if (header.height < 0) {
        // Rows are held bottom row first whatever the file's order.
        for (int32_t y = 0; y < height / 2; ++y) {
            uint8_t* top = m_pBits + static_cast<int64_t>(y) * pitch;
            std::swap_ranges(top, top + pitch, m_pBits + static_cast<int64_t>(height - 1 - y) * pitch);
        }
        m_InfoHeader.height = height;
    }
    return true;
}

void CImageFileBMP::_LoadAlpha(const std::string& path) {
    std::string folder;
    std::string name;
    Auxiliary::SplitDirectory(path, &folder, &name);
    if (!folder.empty()) {
        folder += "\\";
    }
    std::string stem;
    std::string extension;
    Auxiliary::SplitFileName(name, &stem, &extension);
    const std::string alphaPath =
        Auxiliary::CollapseBackslashes(Auxiliary::SlashToBackslash(folder + stem + ".alp"));

    File::CFile file;
    const int64_t bytes = static_cast<int64_t>(CalcAlphaPitch(m_InfoHeader.width)) * m_InfoHeader.height;
    // A side file shorter than the picture gives no plane at all.
    if (file.Load(alphaPath) != 1 || bytes > static_cast<int64_t>(file.GetSize())) {
        return;
    }
    MemFree(m_pAlphaBits);
    m_pAlphaBits = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes) + 1));
    if (m_pAlphaBits != nullptr && !ReadWhole(file, m_pAlphaBits, bytes)) {
        MemFree(m_pAlphaBits);
        m_pAlphaBits = nullptr;
    }
}

void CImageFileBMP::Close() {
    MemFree(m_pBlock);
    m_pBlock = nullptr;
    m_pBits = nullptr;
    MemFree(m_pAlphaBits);
    m_pAlphaBits = nullptr;
    m_FileHeader = BitmapFileHeader{};
    m_InfoHeader = Platform::Gdi::BitmapInfoHeader{};
    m_FileName.clear();
}

const uint8_t* CImageFileBMP::GetBits() {
    return m_pBits;
}

const uint8_t* CImageFileBMP::GetAlphaBits() {
    return m_pAlphaBits;
}

int CImageFileBMP::GetBitCount() {
    return m_InfoHeader.bitCount;
}

SIZE CImageFileBMP::GetSize() {
    return {m_InfoHeader.width, m_InfoHeader.height};
}

int32_t CImageFileBMP::GetPitch() {
    return CalcPitch(m_InfoHeader.bitCount, m_InfoHeader.width);
}

int32_t CImageFileBMP::GetAlphaPitch() {
    return m_pAlphaBits != nullptr ? CalcAlphaPitch(m_InfoHeader.width) : 0;
}

bool CImageFileBMP::Draw(HDC hdc, int xDest, int yDest, int xSrc, int ySrc, int width, int height) {
    if (!IsLoaded() || width < 0 || height < 0) {
        return false;
    }
    if (width == 0 && height == 0) {
        width = m_InfoHeader.width;
        height = m_InfoHeader.height;
    }
    const int32_t pictureHeight = m_InfoHeader.height;
    return Platform::Gdi::SetDIBitsToDevice(hdc, xDest, yDest, static_cast<uint32_t>(width),
                                            static_cast<uint32_t>(height), xSrc,
                                            pictureHeight - height - ySrc, 0,
                                            static_cast<uint32_t>(pictureHeight), m_pBits, m_InfoHeader) > 0;
}

bool CImageFileBMP::IsLoaded() {
    return m_pBits != nullptr;
}

std::string CImageFileBMP::GetName() {
    return m_FileName;
}

bool SaveSurfaceToBMP(ISurface* surface, const std::string& path) {
    if (surface == nullptr || !surface->IsCreated()) {
        return false;
    }
    const SIZE size = surface->GetSize();
    const int64_t rowBytes = (static_cast<int64_t>(size.cx) * 3 + 3) / 4 * 4;
    const int64_t imageSize = rowBytes * size.cy;
    if (imageSize + kFileHeaderBytes + kInfoHeaderBytes > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    File::CFile file;
    if (!file.Create(path, true)) {
        return false;
    }
    uint8_t headers[kFileHeaderBytes + kInfoHeaderBytes] = {};
    Write16(headers, kBitmapType);
    Write32(headers + 2, static_cast<uint32_t>(kFileHeaderBytes + kInfoHeaderBytes + imageSize));
    Write32(headers + 10, kFileHeaderBytes + kInfoHeaderBytes);
    Write32(headers + 14, kInfoHeaderBytes);
    Write32(headers + 18, static_cast<uint32_t>(size.cx));
    Write32(headers + 22, static_cast<uint32_t>(size.cy));
    Write16(headers + 26, 1);
    Write16(headers + 28, 24);
    Write32(headers + 34, static_cast<uint32_t>(imageSize));
    if (file.Write(headers, sizeof(headers), 1) != 1) {
        return false;
    }

    Block pixels(static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(imageSize))));
    if (pixels == nullptr) {
        return false;
    }
    std::memset(pixels.get(), 0, static_cast<size_t>(imageSize));
    {
        CSurfaceLocker locker(surface);
        const RECT whole = {0, 0, size.cx, size.cy};
        if (!DispatchCopyRectToDib24(surface->GetFormat(), surface->GetBits(), surface->GetPitch(),
                                     pixels.get(), static_cast<int32_t>(rowBytes), size.cx, size.cy, size.cx,
                                     size.cy, 0, 0, whole, whole)) {
            return false;
        }
    }
    return file.Write(pixels.get(), static_cast<uint32_t>(imageSize), 1) == 1;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
