// Device-independent bitmaps in plain memory and memory device contexts over them.
#pragma once

#include <cstdint>
#include <memory>

namespace Platform::Gdi {

inline constexpr uint32_t kCompressionRgb = 0;
inline constexpr uint32_t kCompressionBitFields = 3;

// The 40-byte info header of a device-independent bitmap, field for field as a BMP file stores it.
struct BitmapInfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    // Positive: the bottom row comes first in memory; negative: the top row does.
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// The header followed by the red, green and blue masks read with kCompressionBitFields.
struct BitmapInfo {
    BitmapInfoHeader header;
    uint32_t masks[3] = {0, 0, 0};
};

// One DIB section: its pixel rows and how a pixel is laid out.
class CBitmap {
public:
    CBitmap(int32_t width, int32_t height, int bitCount, const uint32_t masks[3], bool topDown,
            int32_t stride);

    uint8_t* GetBits() { return m_Bits.get(); }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int GetBitCount() const { return m_BitCount; }
    int32_t GetStride() const { return m_Stride; }
    // Red, green, blue masks of a 16- or 32-bit pixel; 24-bit pixels are blue, green, red bytes.
    const uint32_t* GetMasks() const { return m_Masks; }
    // The first byte of picture row y (0 at the top), whatever the row order in memory.
    uint8_t* GetRow(int32_t y);

private:
    int32_t m_Width;
    int32_t m_Height;
    int m_BitCount;
    uint32_t m_Masks[3];
    bool m_TopDown;
    int32_t m_Stride;
    std::unique_ptr<uint8_t[]> m_Bits;
};

using BitmapHandle = CBitmap*;

class CFontObject;

// A memory device context: the bitmap selected into it and what text drawing reads (platform/gdi/Font.h).
class CMemoryDC {
public:
    BitmapHandle selected = nullptr;
    // Shared so that a font deleted while still selected lives until it is deselected.
    std::shared_ptr<CFontObject> font;
    uint32_t textColor = 0x000000;       // 0x00BBGGRR
    uint32_t backgroundColor = 0xFFFFFF; // 0x00BBGGRR
    int backgroundMode = 2;              // kBackgroundOpaque
};

using DeviceContext = CMemoryDC*;

// Red, green and blue of picture pixel (x, y) of a 16-, 24- or 32-bit bitmap, which must lie inside it. A
// write clears the bits outside the masks.
void ReadPixelRgb(CBitmap& bitmap, int32_t x, int32_t y, uint8_t rgb[3]);
void WritePixelRgb(CBitmap& bitmap, int32_t x, int32_t y, const uint8_t rgb[3]);

// Rows of (width x bitCount) bits rounded up to 4 bytes; zeroed. Null for a size of 0 or less, more than
// 2 GiB of pixels, or a layout GDI refuses: 24 bits must be kCompressionRgb; 16 and 32 bits take either,
// kCompressionBitFields with non-zero masks (kCompressionRgb means 5-5-5 and 8-8-8); no other bit count.
BitmapHandle CreateDIBSection(const BitmapInfo& info, void** bits);
// False for null.
bool DeleteObject(BitmapHandle bitmap);

DeviceContext CreateCompatibleDC();
// Returns the bitmap selected before; null for a null context.
BitmapHandle SelectObject(DeviceContext dc, BitmapHandle bitmap);
bool DeleteDC(DeviceContext dc);
// Drawing is never deferred here; kept so callers order GDI work and direct pixel access as they must.
void GdiFlush();

// Copies a width x height block of a 24- or 32-bit DIB into the context's bitmap at (xDest, yDest).
// ySrc counts from the bottom of the DIB; only the scan lines startScan .. startScan + scanLines - 1 are
// given. Pixels outside either bitmap are skipped. Returns the number of rows written.
int SetDIBitsToDevice(DeviceContext dc, int32_t xDest, int32_t yDest, uint32_t width, uint32_t height,
                      int32_t xSrc, int32_t ySrc, uint32_t startScan, uint32_t scanLines, const void* bits,
                      const BitmapInfoHeader& header);

} // namespace Platform::Gdi
