// Pixel formats: locks and pitch of every format, and pixels to and from ARGB.
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/Format.h"

#include <vector>

namespace Platform::Gpu {
namespace {

struct FormatCase {
    Format format;
    int bytes;
    std::uint32_t stored; // what 0x9C5A3C81 reads back as
};

// 0x9C5A3C81: alpha 0x9C, red 0x5A, green 0x3C, blue 0x81.
const FormatCase kFormats[] = {
    {Format::R8G8B8, 3, 0xFF5A3C81},   {Format::A8R8G8B8, 4, 0x9C5A3C81}, {Format::X8R8G8B8, 4, 0xFF5A3C81},
    {Format::R5G6B5, 2, 0xFF5A3C84},   {Format::X1R5G5B5, 2, 0xFF5A3984}, {Format::A1R5G5B5, 2, 0xFF5A3984},
    {Format::A4R4G4B4, 2, 0x99553388}, {Format::R3G3B2, 1, 0xFF4924AA},   {Format::A8R3G3B2, 2, 0x9C4924AA},
    {Format::X4R4G4B4, 2, 0xFF553388},
};

using FormatTest = GpuTest;

TEST_F(FormatTest, EveryFormatLocksWithAPitchThatHoldsARowAndKeepsItsPixels) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(static_cast<int>(c.format));
        EXPECT_EQ(BytesPerPixel(c.format), c.bytes);
        CSurface* surface = nullptr;
        ASSERT_EQ(device->CreateImageSurface(5, 3, c.format, &surface), Result::Ok);
        LockedRect locked;
        ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), Result::Ok);
        EXPECT_GE(locked.Pitch, 5 * c.bytes);
        auto* bits = static_cast<std::uint8_t*>(locked.pBits);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                WritePixel(c.format, bits + y * locked.Pitch + x * c.bytes, (x + y) % 2 ? 0x9C5A3C81u : 0u);
            }
        }
        std::uint32_t row[5];
        ReadRow(c.format, bits + locked.Pitch, row, 5);
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(row[x], ReadPixel(c.format, bits + locked.Pitch + x * c.bytes));
        }
        EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), Result::InvalidCall);
        ASSERT_EQ(surface->UnlockRect(), Result::Ok);

        const Rect inner{1, 2, 3, 3};
        LockedRect part;
        ASSERT_EQ(surface->LockRect(&part, &inner, 0), Result::Ok);
        EXPECT_EQ(part.pBits, bits + 2 * locked.Pitch + 1 * c.bytes);
        EXPECT_EQ(ReadPixel(c.format, static_cast<std::uint8_t*>(part.pBits)), c.stored);
        surface->UnlockRect();

        CTexture* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(5, 3, 1, 0, c.format, Pool::Managed, &texture), Result::Ok);
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
        EXPECT_GE(locked.Pitch, 5 * c.bytes);
        texture->UnlockRect(0);
        texture->Release();
        surface->Release();
    }
}

TEST_F(FormatTest, ClearFillsARectangleOfTargetsOfEveryFormat) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(static_cast<int>(c.format));
        CTexture* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(16, 2, 1, Usage::RenderTarget, c.format, Pool::Default, &texture),
                  Result::Ok);
        CSurface* level = nullptr;
        texture->GetSurfaceLevel(0, &level);
        ASSERT_EQ(device->SetRenderTarget(level, nullptr), Result::Ok);
        ASSERT_EQ(device->Clear(0, nullptr, Clear::Target, 0, 1.0f, 0), Result::Ok);
        const Rect rect{1, 0, 4, 1};
        ASSERT_EQ(device->Clear(1, &rect, Clear::Target, 0x9C5A3C81, 1.0f, 0), Result::Ok);
        const std::vector<std::uint32_t> pixels = ReadTarget();
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(pixels[x] == c.stored, x >= 1 && x < 4) << x;
            EXPECT_NE(pixels[16 + x], c.stored) << x;
        }
        level->Release();
        texture->Release();
    }
}

TEST(Format, NarrowFieldsWidenByRepeatingTheirTopBits) {
    std::uint8_t pixel[4] = {};
    WritePixel(Format::R5G6B5, pixel, 0xFFFFFFFF);
    EXPECT_EQ(ReadPixel(Format::R5G6B5, pixel), 0xFFFFFFFFu);
    WritePixel(Format::A1R5G5B5, pixel, 0x7FFFFFFF);
    EXPECT_EQ(ReadPixel(Format::A1R5G5B5, pixel), 0x00FFFFFFu);
    WritePixel(Format::A4R4G4B4, pixel, 0xF0102030);
    EXPECT_EQ(ReadPixel(Format::A4R4G4B4, pixel), 0xFF112233u);
    EXPECT_FALSE(IsColorFormat(Format::A8));
    EXPECT_FALSE(HasAlpha(Format::X4R4G4B4));
    EXPECT_TRUE(HasAlpha(Format::A8R3G3B2));
}

// Rows of every length up to beyond two vectors, copied apart and in place: alpha 255 on each pixel of the
// row, the colours as they were, and nothing past the row's end touched.
TEST(Format, CopyOpaqueSetsTheAlphaOfEveryPixelOfTheRowAndNoMore) {
    for (int count = 0; count <= 19; ++count) {
        std::vector<std::uint32_t> from(24), to(24, 0x12345678u);
        for (std::size_t i = 0; i < from.size(); ++i) {
            from[i] = static_cast<std::uint32_t>(i * 0x01030507u);
        }
        std::vector<std::uint32_t> inPlace = from;
        CopyOpaque(to.data(), from.data(), count);
        CopyOpaque(inPlace.data(), inPlace.data(), count);
        for (std::size_t i = 0; i < to.size(); ++i) {
            const bool copied = static_cast<int>(i) < count;
            EXPECT_EQ(to[i], copied ? from[i] | 0xFF000000u : 0x12345678u) << count << " at " << i;
            EXPECT_EQ(inPlace[i], copied ? from[i] | 0xFF000000u : from[i]) << count << " at " << i;
        }
    }
}

} // namespace
} // namespace Platform::Gpu
