// DIB sections: which layouts are made, their rows, and copying a DIB into a memory context.
#include "platform/gdi/DibSection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace Platform::Gdi;

BitmapInfo MakeInfo(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression, uint32_t red = 0,
                    uint32_t green = 0, uint32_t blue = 0) {
    BitmapInfo info;
    info.header.size = 40;
    info.header.width = width;
    info.header.height = height;
    info.header.planes = 1;
    info.header.bitCount = bitCount;
    info.header.compression = compression;
    info.masks[0] = red;
    info.masks[1] = green;
    info.masks[2] = blue;
    return info;
}

struct LayoutCase {
    BitmapInfo info;
    bool made;
    int32_t stride;
};

TEST(DibSectionTest, MakesOnlyTheLayoutsGdiAccepts) {
    const LayoutCase cases[] = {
        {MakeInfo(3, -2, 24, kCompressionRgb), true, 12},
        {MakeInfo(3, 2, 32, kCompressionBitFields, 0xFF0000, 0xFF00, 0xFF), true, 12},
        {MakeInfo(3, -2, 16, kCompressionBitFields, 0xF800, 0x07E0, 0x001F), true, 8},
        {MakeInfo(5, -1, 16, kCompressionRgb), true, 12},
        {MakeInfo(3, -2, 24, kCompressionBitFields, 0xFF0000, 0xFF00, 0xFF), false, 0},
        {MakeInfo(3, -2, 16, kCompressionBitFields, 0, 0, 0), false, 0},
        {MakeInfo(3, -2, 8, kCompressionBitFields, 0, 0, 0), false, 0},
        {MakeInfo(0, -2, 24, kCompressionRgb), false, 0},
        {MakeInfo(3, 0, 24, kCompressionRgb), false, 0},
        {MakeInfo(0x7FFFFFFF, -0x7FFFFFFF, 32, kCompressionRgb), false, 0},
    };
    for (const LayoutCase& c : cases) {
        void* bits = reinterpret_cast<void*>(1);
        BitmapHandle bitmap = CreateDIBSection(c.info, &bits);
        EXPECT_EQ(bitmap != nullptr, c.made) << c.info.header.bitCount << " bits, " << c.info.header.width;
        if (bitmap == nullptr) {
            EXPECT_EQ(bits, nullptr);
            continue;
        }
        EXPECT_EQ(bits, bitmap->GetBits());
        EXPECT_EQ(bitmap->GetStride(), c.stride);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(DibSectionTest, RowOrderFollowsTheSignOfTheHeight) {
    void* bits = nullptr;
    BitmapHandle topDown = CreateDIBSection(MakeInfo(1, -3, 24, kCompressionRgb), &bits);
    ASSERT_NE(topDown, nullptr);
    EXPECT_EQ(topDown->GetRow(0), static_cast<uint8_t*>(bits));
    BitmapHandle bottomUp = CreateDIBSection(MakeInfo(1, 3, 24, kCompressionRgb), &bits);
    ASSERT_NE(bottomUp, nullptr);
    EXPECT_EQ(bottomUp->GetRow(2), static_cast<uint8_t*>(bits));
    EXPECT_EQ(bottomUp->GetRow(0), static_cast<uint8_t*>(bits) + 2 * 4);
    DeleteObject(topDown);
    DeleteObject(bottomUp);
}

TEST(DibSectionTest, ContextRemembersTheBitmapSelectedBefore) {
    void* bits = nullptr;
    BitmapHandle bitmap = CreateDIBSection(MakeInfo(1, 1, 24, kCompressionRgb), &bits);
    DeviceContext dc = CreateCompatibleDC();
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
    EXPECT_EQ(SelectObject(dc, nullptr), bitmap);
    EXPECT_EQ(SelectObject(nullptr, bitmap), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(nullptr));
    DeleteObject(bitmap);
}

TEST(DibSectionTest, SetDIBitsCopiesABottomUpBlockIntoA565Bitmap) {
    // Source: 2 x 2, 24-bit bottom-up, rows padded to 8 bytes. Memory row 0 is the picture's bottom row.
    const uint8_t source[16] = {
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0, // bottom: red, green
        0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, // top: blue, white
    };
    BitmapInfoHeader header = MakeInfo(2, 2, 24, kCompressionRgb).header;
    void* bits = nullptr;
    BitmapHandle target = CreateDIBSection(MakeInfo(3, -2, 16, kCompressionBitFields, 0xF800, 0x07E0, 0x001F), &bits);
    DeviceContext dc = CreateCompatibleDC();
    SelectObject(dc, target);

    // The whole picture at (1, 0): its top row lands on target row 0.
    EXPECT_EQ(SetDIBitsToDevice(dc, 1, 0, 2, 2, 0, 0, 0, 2, source, header), 2);
    uint16_t row0[3], row1[3];
    std::memcpy(row0, target->GetRow(0), sizeof(row0));
    std::memcpy(row1, target->GetRow(1), sizeof(row1));
    EXPECT_EQ(row0[0], 0);
    EXPECT_EQ(row0[1], 0x001F);
    EXPECT_EQ(row0[2], 0xFFFF);
    EXPECT_EQ(row1[1], 0xF800);
    EXPECT_EQ(row1[2], 0x07E0);

    // A block hanging over the right edge writes only what lies inside.
    std::memset(bits, 0, 8 * 2);
    EXPECT_EQ(SetDIBitsToDevice(dc, 2, 1, 2, 1, 0, 0, 0, 2, source, header), 1);
    std::memcpy(row1, target->GetRow(1), sizeof(row1));
    EXPECT_EQ(row1[2], 0xF800);
    EXPECT_EQ(row1[1], 0);

    EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 2, 2, 0, 0, 0, 2, source, header), 0);
    DeleteDC(dc);
    DeleteObject(target);
}

} // namespace
