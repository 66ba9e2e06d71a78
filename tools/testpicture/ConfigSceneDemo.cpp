// The configuration screen's placeholder pictures.
#include "tools/testpicture/ConfigSceneDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <filesystem>

namespace Tools::TestPicture {
namespace {

using Texels = std::vector<uint32_t>;

// Buttons: (name, columns, cell width, cell height).
struct Sheet {
    const char* name;
    int cols, width, height;
};
constexpr Sheet kSheets[] = {
    {"h001_001", 4, 128, 40}, {"e003_000", 2, 40, 56},  {"h000_000", 3, 136, 48}, {"h002_001", 10, 104, 28},
    {"h002_002", 2, 104, 28}, {"h006_001", 9, 104, 28}, {"h008_001", 6, 104, 28}, {"h008_002", 1, 32, 32},
    {"h010_000", 1, 48, 40},  {"h002_003", 2, 36, 24},
};

// Plates: (name, width, height, colour).
struct Plate {
    const char* name;
    int width, height;
    uint32_t color;
};
constexpr Plate kPlates[] = {
    {"e000_000", 1280, 60, 0xFF302820}, {"e000_001", 1280, 92, 0xFF302820},
    {"h001_000", 546, 50, 0xFF283848},  {"h002_000", 852, 492, 0xFF182430},
    {"h004_000", 852, 492, 0xFF182a30}, {"h006_000", 852, 492, 0xFF1a2430},
    {"h008_000", 852, 492, 0xFF182436}, {"g002_001", 20, 20, 0xFFE0E0E0},
    {"h003_001", 200, 180, 0xFF202838}, {"h003_002", 12, 18, 0xFFC0C0C0},
};

// Strips of side-by-side texts: (name, count, width of one, height); each text its own shade.
struct Strip {
    const char* name;
    int count, width, height;
};
constexpr Strip kStrips[] = {
    {"e001_000", 6, 320, 56}, {"h000_001", 3, 200, 40}, {"h003_000", 9, 400, 40},
    {"h005_000", 3, 400, 40}, {"h007_000", 4, 400, 40}, {"h009_000", 8, 400, 40},
};

Texels StripTexels(const Strip& strip) {
    const int width = strip.count * strip.width;
    Texels texels(static_cast<size_t>(width * strip.height));
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool rim = y < 2 || y >= strip.height - 2 || x % strip.width < 2;
            texels[static_cast<size_t>(y * width + x)] =
                rim ? 0xFFC0C8D0 : 0xC0203040 + static_cast<uint32_t>(x / strip.width * 0x141414);
        }
    }
    return texels;
}

// The segments of each digit (a top, b top right, c bottom right, d bottom, e bottom left, f top left,
// g middle), as bits from a.
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

} // namespace

Texels MakeConfigButtonTexels(int cols, int width, int height) {
    const int sheetWidth = cols * width;
    Texels texels(static_cast<size_t>(sheetWidth * 5 * height));
    for (int y = 0; y < 5 * height; ++y) {
        const uint32_t color = kConfigStateColors[y / height];
        const int cy = y % height;
        for (int x = 0; x < sheetWidth; ++x) {
            const int cx = x % width;
            const bool edge = cx < 2 || cx >= width - 2 || cy < 2 || cy >= height - 2;
            const uint32_t shaded = color + (static_cast<uint32_t>(x / width * 12) << 16);
            texels[static_cast<size_t>(y * sheetWidth + x)] =
                edge ? shaded : (shaded & 0xFF7F7F7F) >> 1 | 0xFF000000;
        }
    }
    return texels;
}

Texels MakeConfigDigitTexels() {
    const int width = kConfigDigitWidth * kConfigDigitCells;
    Texels texels(static_cast<size_t>(width * kConfigDigitHeight), 0u);
    auto fill = [&](int cell, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                texels[static_cast<size_t>(y * width + cell * kConfigDigitWidth + x)] = 0xFFFFFFFF;
            }
        }
    };
    const int h = kConfigDigitHeight;
    const int half = h / 2;
    for (int digit = 0; digit < 10; ++digit) {
        const uint8_t s = kSegments[digit];
        if (s & 0x01)
            fill(digit, 2, 1, 10, 3);
        if (s & 0x02)
            fill(digit, 8, 2, 10, half);
        if (s & 0x04)
            fill(digit, 8, half, 10, h - 2);
        if (s & 0x08)
            fill(digit, 2, h - 3, 10, h - 1);
        if (s & 0x10)
            fill(digit, 2, half, 4, h - 2);
        if (s & 0x20)
            fill(digit, 2, 2, 4, half);
        if (s & 0x40)
            fill(digit, 2, half - 1, 10, half + 1);
    }
    return texels;
}

bool WriteConfigSceneDemo(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder + "/obj", error);
    const std::string obj = folder + "/obj/";
    for (const Sheet& sheet : kSheets) {
        if (!WritePicture(obj + sheet.name, sheet.cols * sheet.width, 5 * sheet.height,
                          MakeConfigButtonTexels(sheet.cols, sheet.width, sheet.height))) {
            return false;
        }
    }
    for (const Plate& plate : kPlates) {
        if (!WritePicture(obj + plate.name, plate.width, plate.height,
                          Texels(static_cast<size_t>(plate.width * plate.height), plate.color))) {
            return false;
        }
    }
    for (const Strip& strip : kStrips) {
        if (!WritePicture(obj + strip.name, strip.count * strip.width, strip.height, StripTexels(strip))) {
            return false;
        }
    }
    return WritePicture(obj + "e004_001", kConfigDigitWidth * kConfigDigitCells, kConfigDigitHeight,
                        MakeConfigDigitTexels());
}

} // namespace Tools::TestPicture
