/*
 * Fills the room's layers and the menu bar's two sheets with flat colours and writes them under
 * obj and bg. The four room layers share one size, so they line up texel for texel when stacked,
 * and the frame alone has clear texels. The folders are made first, then the writes run as one
 * chain that ends at the first failure.
 */
#include "tools/testpicture/RoomDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <filesystem>

namespace Tools::TestPicture {

namespace {

// Columns of both bar sheets; the texel builders and the sizes given to WritePicture must use the
// same count.
constexpr int kBarButtons = 9;

std::vector<uint32_t> Plain(int width, int height, uint32_t color) {
    return std::vector<uint32_t>(static_cast<size_t>(width * height), color);
}

std::vector<uint32_t> MakeFrameTexels() {
    // Zero has alpha 0, so whatever the border test skips stays transparent.
    std::vector<uint32_t> texels(static_cast<size_t>(kRoomWidth * kRoomHeight), 0u);
    for (int y = 0; y < kRoomHeight; ++y) {
        for (int x = 0; x < kRoomWidth; ++x) {
            const bool border = x < kRoomFrameWidth || y < kRoomFrameWidth ||
                                x >= kRoomWidth - kRoomFrameWidth || y >= kRoomHeight - kRoomFrameWidth;
            if (border) {
                texels[static_cast<size_t>(y * kRoomWidth + x)] = kRoomFrameColor;
            }
        }
    }
    return texels;
}

} // namespace

std::vector<uint32_t> MakeBarButtonTexels() {
    const int width = kBarButtons * kBarButtonWidth;
    // The 5 is the number of entries in kBarButtonColors, which keeps the row index below within 0
    // to 4.
    std::vector<uint32_t> texels(static_cast<size_t>(width * 5 * kBarButtonHeight));
    for (int y = 0; y < 5 * kBarButtonHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            // Texel (250, 100) lies in column 2, row 2: 0xFFC06030 plus 16 gives 0xFFC06040. The
            // last column adds 64, which no state's blue carries over.
            texels[static_cast<size_t>(y * width + x)] =
                kBarButtonColors[y / kBarButtonHeight] + static_cast<uint32_t>(x / kBarButtonWidth * 8);
        }
    }
    return texels;
}

bool WriteRoomDemo(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder + "/obj", error);
    std::filesystem::create_directories(folder + "/bg", error);
    return WritePicture(folder + "/obj/b000_000", kRoomWidth, kRoomHeight,
                        Plain(kRoomWidth, kRoomHeight, kRoomBaseColor)) &&
           WritePicture(folder + "/bg/bg_001_000_000_000_001", kRoomWidth, kRoomHeight,
                        Plain(kRoomWidth, kRoomHeight, kRoomUnlitColor)) &&
           WritePicture(folder + "/bg/bg_001_000_000_000_000", kRoomWidth, kRoomHeight,
                        Plain(kRoomWidth, kRoomHeight, kRoomLitColor)) &&
           WritePicture(folder + "/obj/d000_000", kRoomWidth, kRoomHeight, MakeFrameTexels()) &&
           WritePicture(folder + "/obj/e002_000", kBarButtons * kBarButtonWidth, 5 * kBarButtonHeight,
                        MakeBarButtonTexels()) &&
           WritePicture(folder + "/obj/e002_001", kBarButtons * kBarHintWidth, kBarHintHeight,
                        Plain(kBarButtons * kBarHintWidth, kBarHintHeight, kBarHintColor));
}

} // namespace Tools::TestPicture
