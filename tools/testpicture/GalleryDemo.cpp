// The pictures of the demo's galleries and picture viewer.
#include "tools/testpicture/GalleryDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace Tools::TestPicture {
namespace {

// Transparent where the screens load a picture with the colour key.
constexpr uint32_t kKey = 0xFF00FF00;
// One colour per state row, from the top cell down; StateSheet picks it by y / height, so the
// count must stay at its five rows.
constexpr uint32_t kStateColors[] = {0xFF506070, 0xFF80A0C0, 0xFFE0A030, 0xFFF0D060, 0xFF404040};

using Texels = std::vector<uint32_t>;

Texels Filled(int width, int height, uint32_t color) {
    return Texels(static_cast<size_t>(width * height), color);
}

// A column of five state cells of width x height, each framed by `rim` pixels of its state's colour, the
// inside `inside` (or the state's colour darkened when inside is 0).
Texels StateSheet(int width, int height, int rim, uint32_t inside) {
    Texels texels(static_cast<size_t>(width * height * 5));
    for (int y = 0; y < height * 5; ++y) {
        const uint32_t color = kStateColors[y / height];
        const int cy = y % height;
        for (int x = 0; x < width; ++x) {
            // The rim is measured inside each cell, so stacked states do not share one. For the
            // gallery frames a rim of 4 leaves 160 x 90 of a 168 x 98 cell, exactly a thumbnail.
            const bool edge = x < rim || x >= width - rim || cy < rim || cy >= height - rim;
            // An inside of 0 means that no colour was given, so a caller wanting a see-through
            // middle passes kKey instead.
            const uint32_t fill = inside != 0 ? inside : (color & 0xFF7F7F7F) >> 1 | 0xFF000000;
            texels[static_cast<size_t>(y * width + x)] = edge ? color : fill;
        }
    }
    return texels;
}

// The seven segments of each digit (a top, b top right, c bottom right, d bottom, e bottom left, f top
// left, g middle), as bits from a.
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

Texels Digits() {
    const int width = kDigitWidth * kDigitGlyphs;
    Texels texels = Filled(width, kDigitHeight, kKey);
    // Coordinates are relative to the glyph, and x1 and y1 are exclusive. Nothing is clipped: an x
    // beyond the 16 columns would paint into the next glyph.
    auto fill = [&](int glyph, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                texels[static_cast<size_t>(y * width + glyph * kDigitWidth + x)] = 0xFFFFFFFF;
            }
        }
    };
    for (int digit = 0; digit < 10; ++digit) {
        const uint8_t s = kSegments[digit];
        // With half at 12, strokes are two pixels thick within x 3 to 12 and y 1 to 22. The side
        // strokes meet at row 12, and the middle bar covers rows 11 and 12 across that joint. The
        // clear columns at both sides separate the glyphs.
        const int half = kDigitHeight / 2;
        if (s & 0x01)
            fill(digit, 3, 1, 13, 3);
        if (s & 0x02)
            fill(digit, 11, 2, 13, half);
        if (s & 0x04)
            fill(digit, 11, half, 13, kDigitHeight - 2);
        if (s & 0x08)
            fill(digit, 3, kDigitHeight - 3, 13, kDigitHeight - 1);
        if (s & 0x10)
            fill(digit, 3, half, 5, kDigitHeight - 2);
        if (s & 0x20)
            fill(digit, 3, 2, 5, half);
        if (s & 0x40)
            fill(digit, 3, half - 1, 13, half + 1);
    }
    for (int y = 2; y < kDigitHeight - 2; ++y) {
        // The slash in the last cell leans left going down: x is 12 at y 2 and 4 at y 21, two
        // pixels wide in each row.
        const int x = 12 - (y - 2) * 9 / (kDigitHeight - 4);
        fill(10, x, y, x + 2, y + 1);
    }
    return texels;
}

// Darker downwards, with a lighter band across the middle.
Texels Thumbnail(uint32_t color) {
    Texels texels(static_cast<size_t>(kThumbWidth * kThumbHeight));
    for (int y = 0; y < kThumbHeight; ++y) {
        // Shade falls from 255 in the top row to 166 in row 89, so it stays positive for this
        // height.
        const uint32_t shade = static_cast<uint32_t>(255 - y);
        // With a height of 90 the band covers rows 31 to 59.
        const bool band = y > kThumbHeight / 3 && y < kThumbHeight * 2 / 3;
        for (int x = 0; x < kThumbWidth; ++x) {
            uint32_t texel = 0xFF000000;
            for (int shift : {0, 8, 16}) {
                const uint32_t channel = (color >> shift & 0xFF) * shade / 255;
                // The cap at 255 keeps a brightened channel from spilling into the next one. A
                // channel of 192 at y 45 has shade 210, giving 158, and the band lifts it to 218.
                texel |= (band ? std::min<uint32_t>(channel + 60, 255) : channel) << shift;
            }
            texels[static_cast<size_t>(y * kThumbWidth + x)] = texel;
        }
    }
    return texels;
}

Texels Background(int width, int height) {
    Texels texels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The value runs from 60 in the top row to 119 in the last of 600. It fits the low
            // byte, so the OR below leaves red and green unchanged.
            const uint32_t blue = static_cast<uint32_t>(60 + y * 60 / height);
            texels[static_cast<size_t>(y * width + x)] = 0xFF101820 | blue;
        }
    }
    return texels;
}

} // namespace

bool WriteGalleryDemo(const std::string& folder) {
    const std::string base = folder + "/sys_gallery/";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    const char* thumbs[] = {"thumb_a", "thumb_b", "thumb_c", "thumb_d"};
    // Names and kThumbColors are paired by index, so both lists must keep the same order and
    // length.
    for (int i = 0; i < 4; ++i) {
        if (!WritePicture(base + thumbs[i], kThumbWidth, kThumbHeight, Thumbnail(kThumbColors[i]))) {
            return false;
        }
    }
    // The help note and the plate carry alphas of 0xC0 and 0xA0, unlike the opaque hover note. The
    // under and over frames have the same size and rim and differ only in their inside.
    return WritePicture(base + "back", 800, 600, Background(800, 600)) &&
           WritePicture(base + "under", kFrameWidth, kFrameHeight * 5,
                        StateSheet(kFrameWidth, kFrameHeight, 4, 0)) &&
           WritePicture(base + "over", kFrameWidth, kFrameHeight * 5,
                        StateSheet(kFrameWidth, kFrameHeight, 4, kKey)) &&
           WritePicture(base + "tab", 80, 40 * 5, StateSheet(80, 40, 3, 0)) &&
           WritePicture(base + "page", 40, 40 * 5, StateSheet(40, 40, 3, 0)) &&
           WritePicture(base + "hover", 300, 40, Filled(300, 40, 0xFFF0F0D0)) &&
           WritePicture(base + "help", 360, 40, Filled(360, 40, 0xC0202020)) &&
           WritePicture(base + "plate", 800, 60, Filled(800, 60, 0xA0000000)) &&
           WritePicture(base + "digits", kDigitWidth * kDigitGlyphs, kDigitHeight, Digits());
}

} // namespace Tools::TestPicture
