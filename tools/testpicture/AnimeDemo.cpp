// The animation demo files.
#include "tools/testpicture/AnimeDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Tools::TestPicture {

namespace {

// Cells of the given colours side by side, each cellWidth x height.
std::vector<uint32_t> Cells(const std::vector<uint32_t>& colors, int cellWidth, int height) {
    std::vector<uint32_t> texels;
    const int width = cellWidth * static_cast<int>(colors.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texels.push_back(colors[static_cast<size_t>(x / cellWidth)]);
        }
    }
    return texels;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool WriteBody(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder + "/sys_2/0o_a01_", error);
    if (!WritePicture(folder + "/sys_2/bodydemo_a01_b000_pose", kBodySize, kBodySize,
                      std::vector<uint32_t>(kBodySize * kBodySize, kBodyColor))) {
        return false;
    }
    for (int frame = 0; frame < kBodyFrames; ++frame) {
        char stem[64];
        std::snprintf(stem, sizeof(stem), "/sys_2/0o_a01_/te0o_a01_b%03d_pose", frame);
        const uint32_t color = kAnimeColors[frame % 4];
        if (!WritePicture(folder + stem, kBodyRect, kBodyRect,
                          std::vector<uint32_t>(kBodyRect * kBodyRect, color))) {
            return false;
        }
    }
    return WriteText(folder + "/sys_2/anime_control.txt",
                     "// key, frames, frames per second, width, height, x, y\n#te0o_a01_b000_pose.bmp " +
                         std::to_string(kBodyFrames) + " 8 " + std::to_string(kBodyRect) + " " +
                         std::to_string(kBodyRect) + " " + std::to_string(kBodyRectX) + " " +
                         std::to_string(kBodyRectY) + "\n#end\n");
}

} // namespace

bool WriteAnimeDemo(const std::string& folder) {
    const std::vector<uint32_t> colors(std::begin(kAnimeColors), std::end(kAnimeColors));
    const std::vector<uint32_t> eyes = {0xFF202020, 0xFF505050, 0xFFA08070, kFaceColor};
    std::error_code error;
    std::filesystem::create_directories(folder + "/obj/small", error);
    return WritePicture(folder + "/teststrip", kStripFrameWidth * 4, kStripHeight,
                        Cells(colors, kStripFrameWidth, kStripHeight)) &&
           WritePicture(folder + "/obj/small/teststrip", kStripFrameWidth, kStripHeight / 4,
                        Cells(colors, kStripFrameWidth / 4, kStripHeight / 4)) &&
           WritePicture(folder + "/testcells", kAnimeCell * 4, kAnimeCell,
                        Cells(colors, kAnimeCell, kAnimeCell)) &&
           WriteText(folder + "/testanime.txt", "#anime_text\n#init testcells.bmp 4 1\n"
                                                "#frame 0 0 0 0 0 255 15\n#frame 0 1 0 40 0 255 15\n"
                                                "#frame 0 2 0 80 0 255 15\n#frame 0 3 0 120 0 128 15\n") &&
           WritePicture(folder + "/testface", kFaceWidth, kFaceHeight,
                        std::vector<uint32_t>(kFaceWidth * kFaceHeight, kFaceColor)) &&
           WritePicture(folder + "/testeyes", kEyeWidth * 4, kEyeHeight,
                        Cells(eyes, kEyeWidth, kEyeHeight)) &&
           WriteText(folder + "/testeye.txt",
                     "#eye_anime_sc\n#base testface.bmp\n#eye testeyes.bmp 4 1 " + std::to_string(kEyeX) +
                         " " + std::to_string(kEyeY) +
                         "\n#blank 60 180\n#anime\n0 0 2\n1 0 2\n2 0 2\n3 0 3\n2 0 2\n"
                         "1 0 2\n0 0 0\n##\n") &&
           WriteBody(folder);
}

} // namespace Tools::TestPicture
