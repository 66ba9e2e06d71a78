// DIB sections and memory device contexts.
#include "platform/gdi/DibSection.h"

#include "platform/gdi/GuiResources.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

namespace Platform::Gdi {

namespace {

constexpr int64_t kMaxPixelBytes = std::numeric_limits<int32_t>::max();

// The masks a layout stands for; false when GDI would refuse it.
bool ResolveMasks(const BitmapInfo& info, uint32_t masks[3]) {
    const BitmapInfoHeader& header = info.header;
    if (header.bitCount == 24) {
        masks[0] = masks[1] = masks[2] = 0;
        return header.compression == kCompressionRgb;
    }
    if (header.bitCount != 16 && header.bitCount != 32) {
        return false;
    }
    if (header.compression == kCompressionRgb) {
        const bool wide = header.bitCount == 32;
        masks[0] = wide ? 0x00FF0000 : 0x7C00;
        masks[1] = wide ? 0x0000FF00 : 0x03E0;
        masks[2] = wide ? 0x000000FF : 0x001F;
        return true;
    }
    if (header.compression != kCompressionBitFields) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (info.masks[i] == 0) {
            return false;
        }
        masks[i] = info.masks[i];
    }
    return true;
}

struct Rgb {
    uint8_t r, g, b;
};

uint32_t PackChannel(uint8_t value, uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const uint32_t field = width >= 8 ? static_cast<uint32_t>(value) << (width - 8) : value >> (8 - width);
    return (field << shift) & mask;
}

void WritePixel(CBitmap& bitmap, uint8_t* pixel, Rgb colour) {
    switch (bitmap.GetBitCount()) {
    case 24:
        pixel[0] = colour.b;
        pixel[1] = colour.g;
        pixel[2] = colour.r;
        return;
    case 16:
    case 32: {
        const uint32_t* masks = bitmap.GetMasks();
        const uint32_t value = PackChannel(colour.r, masks[0]) | PackChannel(colour.g, masks[1]) |
                               PackChannel(colour.b, masks[2]);
        std::memcpy(pixel, &value, bitmap.GetBitCount() / 8);
        return;
    }
    default:
        return;
    }
}

uint8_t UnpackChannel(uint32_t value, uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const uint32_t field = (value & mask) >> shift;
    return static_cast<uint8_t>(width >= 8 ? field >> (width - 8) : field << (8 - width));
}

Rgb ReadPixel(CBitmap& bitmap, const uint8_t* pixel) {
    if (bitmap.GetBitCount() == 24) {
        return {pixel[2], pixel[1], pixel[0]};
    }
    uint32_t value = 0;
    std::memcpy(&value, pixel, bitmap.GetBitCount() / 8);
    const uint32_t* masks = bitmap.GetMasks();
    return {UnpackChannel(value, masks[0]), UnpackChannel(value, masks[1]), UnpackChannel(value, masks[2])};
}

} // namespace

void ReadPixelRgb(CBitmap& bitmap, int32_t x, int32_t y, uint8_t rgb[3]) {
    const Rgb colour = ReadPixel(bitmap, bitmap.GetRow(y) + x * (bitmap.GetBitCount() / 8));
    rgb[0] = colour.r;
    rgb[1] = colour.g;
    rgb[2] = colour.b;
}

void WritePixelRgb(CBitmap& bitmap, int32_t x, int32_t y, const uint8_t rgb[3]) {
    WritePixel(bitmap, bitmap.GetRow(y) + x * (bitmap.GetBitCount() / 8), Rgb{rgb[0], rgb[1], rgb[2]});
}

CBitmap::CBitmap(int32_t width, int32_t height, int bitCount, const uint32_t masks[3], bool topDown,
                 int32_t stride)
    : m_Width(width), m_Height(height), m_BitCount(bitCount), m_Masks{masks[0], masks[1], masks[2]},
      m_TopDown(topDown), m_Stride(stride),
      m_Bits(new (std::nothrow) uint8_t[static_cast<size_t>(stride) * static_cast<size_t>(height)]()) {}

uint8_t* CBitmap::GetRow(int32_t y) {
    const int32_t memoryRow = m_TopDown ? y : m_Height - 1 - y;
    return m_Bits.get() + static_cast<ptrdiff_t>(memoryRow) * m_Stride;
}

BitmapHandle CreateDIBSection(const BitmapInfo& info, void** bits) {
    if (bits != nullptr) {
        *bits = nullptr;
    }
    const BitmapInfoHeader& header = info.header;
    uint32_t masks[3];
    if (header.width <= 0 || header.height == 0 || header.height == std::numeric_limits<int32_t>::min() ||
        !ResolveMasks(info, masks)) {
        return nullptr;
    }
    const int64_t height = header.height < 0 ? -static_cast<int64_t>(header.height) : header.height;
    const int64_t stride = (static_cast<int64_t>(header.width) * header.bitCount + 31) / 32 * 4;
    if (stride > kMaxPixelBytes / height) {
        return nullptr;
    }
    auto* bitmap = new (std::nothrow) CBitmap(header.width, static_cast<int32_t>(height), header.bitCount,
                                              masks, header.height < 0, static_cast<int32_t>(stride));
    if (bitmap == nullptr || bitmap->GetBits() == nullptr) {
        delete bitmap;
        return nullptr;
    }
    if (bits != nullptr) {
        *bits = bitmap->GetBits();
    }
    CountGdiObject(1);
    return bitmap;
}

bool DeleteObject(BitmapHandle bitmap) {
    if (bitmap == nullptr) {
        return false;
    }
    delete bitmap;
    CountGdiObject(-1);
    return true;
}

DeviceContext CreateCompatibleDC() {
    DeviceContext dc = new (std::nothrow) CMemoryDC();
    if (dc != nullptr) {
        CountGdiObject(1);
    }
    return dc;
}

BitmapHandle SelectObject(DeviceContext dc, BitmapHandle bitmap) {
    if (dc == nullptr) {
        return nullptr;
    }
    BitmapHandle previous = dc->selected;
    dc->selected = bitmap;
    return previous;
}

bool DeleteDC(DeviceContext dc) {
    if (dc == nullptr) {
        return false;
    }
    delete dc;
    CountGdiObject(-1);
    return true;
}

void GdiFlush() {}

int SetDIBitsToDevice(DeviceContext dc, int32_t xDest, int32_t yDest, uint32_t width, uint32_t height,
                      int32_t xSrc, int32_t ySrc, uint32_t startScan, uint32_t scanLines, const void* bits,
                      const BitmapInfoHeader& header) {
    if (dc == nullptr || dc->selected == nullptr || bits == nullptr || header.width <= 0 ||
        header.height == 0 || (header.bitCount != 24 && header.bitCount != 32)) {
        return 0;
    }
    CBitmap& target = *dc->selected;
    const int64_t sourceHeight = header.height < 0 ? -static_cast<int64_t>(header.height) : header.height;
    const int64_t sourceStride = (static_cast<int64_t>(header.width) * header.bitCount + 31) / 32 * 4;
    const int sourceBytes = header.bitCount / 8;
    const int targetBytes = target.GetBitCount() / 8;
    const auto* source = static_cast<const uint8_t*>(bits);

    // Only the rows and columns that lie inside both bitmaps are walked.
    const int64_t firstRow = std::max<int64_t>(0, -static_cast<int64_t>(yDest));
    const int64_t endRow = std::min<int64_t>(height, static_cast<int64_t>(target.GetHeight()) - yDest);
    const int64_t firstColumn =
        std::max<int64_t>({0, -static_cast<int64_t>(xDest), -static_cast<int64_t>(xSrc)});
    const int64_t endColumn =
        std::min<int64_t>({static_cast<int64_t>(width), static_cast<int64_t>(target.GetWidth()) - xDest,
                           static_cast<int64_t>(header.width) - xSrc});
    int rowsWritten = 0;
    for (int64_t j = firstRow; j < endRow; ++j) {
        // Source rows count from the bottom; the block's top row is its highest one.
        const int64_t fromBottom = static_cast<int64_t>(ySrc) + height - 1 - j;
        if (fromBottom < 0 || fromBottom >= sourceHeight || fromBottom < startScan ||
            fromBottom >= static_cast<int64_t>(startScan) + scanLines) {
            continue;
        }
        const int64_t memoryRow = header.height < 0 ? sourceHeight - 1 - fromBottom : fromBottom;
        const uint8_t* sourceRow = source + memoryRow * sourceStride;
        uint8_t* targetRow = target.GetRow(static_cast<int32_t>(yDest + j));
        for (int64_t i = firstColumn; i < endColumn; ++i) {
            const uint8_t* pixel = sourceRow + (xSrc + i) * sourceBytes;
            WritePixel(target, targetRow + (xDest + i) * targetBytes, Rgb{pixel[2], pixel[1], pixel[0]});
        }
        ++rowsWritten;
    }
    return rowsWritten;
}

} // namespace Platform::Gdi
