/*
 * Paints the save and load screen's pictures from small per-pixel rules and writes them under the
 * folder's "obj". One generic painter asks a colour function for each pixel; the button sheets and
 * the digit strip are such functions, while frames, header and marker pass theirs inline. The
 * writes are chained, so the first failure skips the remaining pictures and leaves the earlier
 * ones on disk.
 */
#include "tools/testpicture/DataDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <filesystem>
#include <functional>

namespace Tools::TestPicture {

namespace {

// Segments a to g of 0-9, bit 0 = a (top) ... bit 6 = g (middle).
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

std::vector<uint32_t> Texels(int width, int height, const std::function<uint32_t(int, int)>& texel) {
    std::vector<uint32_t> texels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texels[static_cast<size_t>(y * width + x)] = texel(x, y);
        }
    }
    return texels;
}

// A grid of cols x 5 state cells: the state's colour, each column a little bluer, framed darker.
std::vector<uint32_t> ButtonSheet(int cols, int width, int height, const uint32_t (&colors)[5]) {
    return Texels(cols * width, 5 * height, [&](int x, int y) {
        const int cx = x % width;
        const int cy = y % height;
        const bool frame = cx < 2 || cy < 2 || cx >= width - 2 || cy >= height - 2;
        // The column offset goes into the low byte, blue. With ten columns it reaches 54, which
        // the brightest blue used there, 0x90, takes without carrying into green. In the page
        // sheet x 85, y 130 is column 2, row 3: 0xFFD0A050 + 12 = 0xFFD0A05C.
        const uint32_t color = colors[y / height] + static_cast<uint32_t>(x / width * 6);
        return frame ? (color & 0xFF7F7F7F) : color;
    });
}

bool Lit(int cell, int x, int y) {
    // With an 11 x 16 cell this gives w 8, h 14 and mid 7: digits fill x 1 to 8 and y 1 to 14, and
    // the free columns 0, 9 and 10 keep neighbours apart.
    const int w = kDigitCellWidth - 3;
    const int h = kDigitCellHeight - 2;
    const int mid = h / 2;
    const bool left = x == 1, right = x == w, top = y == 1, middle = y == mid, bottom = y == h;
    // Both halves include the middle row, so a side stroke lit in both has no gap.
    const bool upper = y >= 1 && y <= mid, lower = y >= mid && y <= h, across = x >= 1 && x <= w;
    if (cell < 10) {
        const uint8_t s = kSegments[cell];
        return ((s & 1) && top && across) || ((s & 2) && right && upper) || ((s & 4) && right && lower) ||
               ((s & 8) && bottom && across) || ((s & 16) && left && lower) || ((s & 32) && left && upper) ||
               ((s & 64) && middle && across);
    }
    if (cell == 10) {
        // The column falls from 8 at y 1 to 1 at y 14. Rows 0 and 15 are lit too, since the
        // truncating division repeats the columns of the rows beside them.
        return x == w - (y - 1) * (w - 1) / (h - 1); // "/"
    }
    if (cell == 11) {
        return x == w / 2 && (y == mid - 3 || y == mid + 3); // ":"
    }
    return middle && across; // "-"
}

} // namespace

std::vector<uint32_t> MakeDigitStripTexels() {
    return Texels(kDigitCells * kDigitCellWidth, kDigitCellHeight, [](int x, int y) {
        // Strip x 25 is column 3 of cell 2; at y 1 that is the top segment of the digit 2, so it
        // is lit.
        return Lit(x / kDigitCellWidth, x % kDigitCellWidth, y) ? kDigitColor : 0u;
    });
}

bool WriteDataDemo(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder + "/obj", error);
    const std::string obj = folder + "/obj/";
    const uint32_t pageColors[5] = {0xFF405060, 0xFF607890, 0xFFC08030, 0xFFD0A050, 0xFF303030};
    const uint32_t arrowColors[5] = {0xFF405840, 0xFF60A060, 0xFFC0C040, 0xFFE0E060, 0xFF303030};
    const uint32_t commentColors[5] = {0xFF684838, 0xFF987058, 0xFFD0A070, 0xFFE0C090, 0xFF303030};
    // The header's six cells differ in red alone: each step adds 0x20, from 0x30 up to 0xD0 in the
    // last cell, so nothing carries into alpha.
    return WritePicture(obj + "e000_000", 1280, 60, Texels(1280, 60, [](int, int) { return 0xFF182030u; })) &&
           WritePicture(obj + "e000_001", 1280, 92, Texels(1280, 92, [](int, int) { return 0xFF182030u; })) &&
           WritePicture(
               obj + "e001_000", 6 * 240, 48,
               Texels(6 * 240, 48,
                      [](int x, int) { return 0xFF304878u + static_cast<uint32_t>(x / 240 * 0x200000); })) &&
           WritePicture(obj + "e003_000", 2 * 60, 5 * 60, ButtonSheet(2, 60, 60, arrowColors)) &&
           WritePicture(obj + "e003_001", 10 * 40, 5 * 40, ButtonSheet(10, 40, 40, pageColors)) &&
           WritePicture(obj + "e004_000", kSlotButtonWidth, 5 * kSlotButtonHeight,
                        ButtonSheet(1, kSlotButtonWidth, kSlotButtonHeight, kSlotButtonColors)) &&
           WritePicture(obj + "e004_001", kDigitCells * kDigitCellWidth, kDigitCellHeight,
                        MakeDigitStripTexels()) &&
           WritePicture(obj + "e004_002", 40, 5 * 40, ButtonSheet(1, 40, 40, commentColors)) &&
           WritePicture(obj + "e005_000", 24, 24, Texels(24, 24, [](int, int) { return 0xFFE0C020u; }));
}

} // namespace Tools::TestPicture
