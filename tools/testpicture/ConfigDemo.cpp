// The demo settings screen's pictures.
#include "tools/testpicture/ConfigDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <filesystem>

namespace Tools::TestPicture {
namespace {

constexpr uint32_t kKey = 0xFF00FF00;
constexpr uint32_t kInk = 0xFFF0F0F0;
constexpr int kGlyphCount = 12;
constexpr int kBarWidth = 300;
constexpr int kBarHeight = 12;
constexpr int kHelpWidth = 340;
constexpr int kHelpHeight = 40;
constexpr uint32_t kHelpColors[] = {0xFF7040A0, 0xFF308060, 0xFFA06030, 0xFF305090};

// Segments a to g as rectangles of the 12 x 20 cell: left, top, right, bottom (exclusive).
constexpr int kSegments[7][4] = {{2, 0, 10, 2},  {10, 2, 12, 9}, {10, 11, 12, 18}, {2, 18, 10, 20},
                                 {0, 11, 2, 18}, {0, 2, 2, 9},   {2, 9, 10, 11}};
// The segments of each digit, bit 0 for a.
constexpr uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void Fill(std::vector<uint32_t>& texels, int width, int left, int top, int right, int bottom,
          uint32_t color) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            texels[static_cast<size_t>(y * width + x)] = color;
        }
    }
}

// A plate of the colour with a frame of half its brightness.
std::vector<uint32_t> MakePlate(int width, int height, uint32_t color, int frame) {
    std::vector<uint32_t> texels(static_cast<size_t>(width * height), 0xFF000000u | (color >> 1 & 0x7F7F7F));
    Fill(texels, width, frame, frame, width - frame, height - frame, color);
    return texels;
}

std::vector<uint32_t> MakeButtonSheet() {
    std::vector<uint32_t> texels;
    for (const uint32_t color : kButtonColors) {
        const std::vector<uint32_t> cell = MakePlate(kConfigButtonWidth, kConfigButtonHeight, color, 2);
        texels.insert(texels.end(), cell.begin(), cell.end());
    }
    return texels;
}

// The slider's frame: a light border round a keyed middle, so the bar shows through.
std::vector<uint32_t> MakeSliderFrame(int width, int height) {
    std::vector<uint32_t> texels(static_cast<size_t>(width * height), 0xFFC0C8D8);
    Fill(texels, width, 2, 2, width - 2, height - 2, kKey);
    return texels;
}

// Dark blue on the left to light blue on the right.
std::vector<uint32_t> MakeBarTexels() {
    std::vector<uint32_t> texels(static_cast<size_t>(kBarWidth * kBarHeight));
    for (int x = 0; x < kBarWidth; ++x) {
        const uint32_t level = static_cast<uint32_t>(64 + 191 * x / (kBarWidth - 1));
        Fill(texels, kBarWidth, x, 0, x + 1, kBarHeight,
             0xFF000000u | level / 3 << 16 | level / 2 << 8 | level);
    }
    return texels;
}

} // namespace

std::vector<uint32_t> MakeDigitTexels() {
    constexpr int kWidth = kDigitWidth * kGlyphCount;
    std::vector<uint32_t> texels(static_cast<size_t>(kWidth * kDigitHeight), kKey);
    for (int digit = 0; digit < 10; ++digit) {
        for (int segment = 0; segment < 7; ++segment) {
            if (kDigitSegments[digit] >> segment & 1) {
                const int* r = kSegments[segment];
                Fill(texels, kWidth, digit * kDigitWidth + r[0], r[1], digit * kDigitWidth + r[2], r[3],
                     kInk);
            }
        }
    }
    // Glyph 10 stays empty; glyph 11 is a point at the foot.
    Fill(texels, kWidth, 11 * kDigitWidth + 5, 17, 11 * kDigitWidth + 8, 20, kInk);
    return texels;
}

bool WriteConfigDemo(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder + "/sys_cfg", error);
    const std::string stem = folder + "/sys_cfg/";
    bool written =
        WritePicture(stem + "back", 800, 600, MakePlate(800, 600, 0xFF303848, 24)) &&
        WritePicture(stem + "button", kConfigButtonWidth, kConfigButtonHeight * 5, MakeButtonSheet()) &&
        WritePicture(stem + "frame", kBarWidth + 8, kBarHeight + 8,
                     MakeSliderFrame(kBarWidth + 8, kBarHeight + 8)) &&
        WritePicture(stem + "bar", kBarWidth, kBarHeight, MakeBarTexels()) &&
        WritePicture(stem + "knob", 6, kBarHeight + 8,
                     std::vector<uint32_t>(static_cast<size_t>(6 * (kBarHeight + 8)), kInk)) &&
        WritePicture(stem + "digits", kDigitWidth * kGlyphCount, kDigitHeight, MakeDigitTexels());
    for (int i = 0; written && i < 4; ++i) {
        written = WritePicture(stem + "help" + std::to_string(i), kHelpWidth, kHelpHeight,
                               MakePlate(kHelpWidth, kHelpHeight, kHelpColors[i], 3));
    }
    return written;
}

} // namespace Tools::TestPicture
