/*
 * Builds three flat-coloured pictures in memory and writes them under the folder's "obj", where
 * the first failed write ends the run and makes the result false. The button sheet has its own
 * public function, so its texels can be had without any file.
 */
#include "tools/testpicture/ControlsDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <filesystem>

namespace Tools::TestPicture {

std::vector<uint32_t> MakeAnswerTexels() {
    const int width = 2 * kAnswerWidth;
    std::vector<uint32_t> texels(static_cast<size_t>(width * 5 * kAnswerHeight));
    for (int y = 0; y < 5 * kAnswerHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division turns a pixel into its cell: x 120, y 90 gives column 1, row 2, so
            // 0xFF702020.
            texels[static_cast<size_t>(y * width + x)] = kAnswerColors[x / kAnswerWidth][y / kAnswerHeight];
        }
    }
    return texels;
}

bool WriteControlsDemo(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder + "/obj", error);
    std::vector<uint32_t> messages(static_cast<size_t>(6 * kMessageWidth * kMessageHeight));
    for (size_t i = 0; i < messages.size(); ++i) {
        // The modulo drops the row: index 2924 is x 500 of row 1, hence message 1.
        messages[i] = kMessageColors[(i % (6 * kMessageWidth)) / kMessageWidth];
    }
    return WritePicture(
               folder + "/obj/a002_000", kPlateWidth, kPlateHeight,
               std::vector<uint32_t>(static_cast<size_t>(kPlateWidth * kPlateHeight), kPlateColor)) &&
           WritePicture(folder + "/obj/a003_000", 6 * kMessageWidth, kMessageHeight, messages) &&
           WritePicture(folder + "/obj/a003_001", 2 * kAnswerWidth, 5 * kAnswerHeight, MakeAnswerTexels());
}

} // namespace Tools::TestPicture
