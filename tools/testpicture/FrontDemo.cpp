/*
 * Fills the front screens' pictures with flat colours and writes them under the folder's "obj".
 * Three helpers each build one kind of picture, a single colour, a sheet of state cells or the
 * title's frame, and pass it on to be written. Their results are chained in one expression, so
 * pictures are written in the listed order and the first failure skips the rest.
 */
#include "tools/testpicture/FrontDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <filesystem>
#include <vector>

namespace Tools::TestPicture {

namespace {

bool Plain(const std::string& stem, int width, int height, uint32_t color) {
    return WritePicture(stem, width, height,
                        std::vector<uint32_t>(static_cast<size_t>(width * height), color));
}

// cols x 5 state rows of cells.
bool Buttons(const std::string& stem, int cols, int cellWidth, int cellHeight) {
    // The cell size comes from the caller and must not be zero, since it divides below. For six
    // cells of 100 x 40, x 250, y 90 is column 2, row 2: 0xFFC07030 + 16 = 0xFFC07040. Six columns
    // add at most 40 to blue, too little to carry into green.
    const int width = cols * cellWidth;
    std::vector<uint32_t> texels(static_cast<size_t>(width * 5 * cellHeight));
    for (int y = 0; y < 5 * cellHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            texels[static_cast<size_t>(y * width + x)] =
                kFrontButtonColors[y / cellHeight] + static_cast<uint32_t>(x / cellWidth * 8);
        }
    }
    return WritePicture(stem, width, 5 * cellHeight, texels);
}

// Clear inside its top border.
bool TitleFrame(const std::string& stem) {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    std::vector<uint32_t> texels(static_cast<size_t>(kWidth * kHeight), 0u);
    // Texels are stored row by row, so the first 1280 x 40 of them are exactly the top 40 rows;
    // the rest keep the zero alpha they were created with.
    for (int i = 0; i < kWidth * kTitleFrameBorder; ++i) {
        texels[static_cast<size_t>(i)] = kTitleFrameColor;
    }
    return WritePicture(stem, kWidth, kHeight, texels);
}

} // namespace

bool WriteFrontDemo(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder + "/obj", error);
    const std::string obj = folder + "/obj/";
    return Plain(obj + "a000_000", 800, 600, kSelectScreenColor) &&
           Buttons(obj + "a001_000", 6, kTypeButtonWidth, kTypeButtonHeight) &&
           Buttons(obj + "a001_001", 1, kTypeButtonWidth, kTypeButtonHeight) &&
           Buttons(obj + "a001_002", 1, kSwitchWidth, kTypeButtonHeight) &&
           Plain(obj + "a004_001", kPreviewWidth, kPreviewHeight, kPreviewScreenColor) &&
           Plain(obj + "a004_000", kPreviewWidth, kPreviewHeight, kPreviewWindowColor) &&
           Plain(obj + "b000_001", 1280, 100, kLogoStripColor) &&
           Plain(obj + "b001_000", 280, 60, kLogoFirstColor) &&
           Plain(obj + "c000_000", 300, 60, kLogoSecondTopColor) &&
           Plain(obj + "c000_002", 980, 200, kLogoSecondColor) &&
           Plain(obj + "k000_000", 1280, 240, kBandColor) && TitleFrame(obj + "d000_001") &&
           Plain(obj + "d000_002", kTitleNameWidth, kTitleNameHeight, kTitleNameColor) &&
           Buttons(obj + "d001_000", 5, kMainButtonWidth, kMainButtonHeight) &&
           Buttons(obj + "d001_001", 1, kMainButtonWidth, kMainButtonHeight) &&
           Buttons(obj + "d001_002", 5, kSubButtonWidth, kSubButtonHeight) &&
           Plain(obj + "d002_000", 6 * 140, 40, kTitleHintColor) &&
           Plain(obj + "d002_001", 5 * 220, 40, kTitleHintColor);
}

} // namespace Tools::TestPicture
