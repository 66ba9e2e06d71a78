/*
 * Builds one flat-celled picture for each entry of kMenuSheets and stores it through WritePicture,
 * stopping at the first that fails and leaving earlier ones on disk.
 */
#include "tools/testpicture/MenuScreensDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <filesystem>

namespace Tools::TestPicture {

std::vector<uint32_t> MakeMenuSheetTexels(const MenuSheet& sheet) {
    const int width = sheet.cols * sheet.cellWidth;
    const int height = sheet.rows * sheet.cellHeight;
    std::vector<uint32_t> texels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t row = static_cast<uint32_t>(y / sheet.cellHeight);
            const uint32_t col = static_cast<uint32_t>(x / sheet.cellWidth);
            // Plain addition, so red and blue need headroom or they carry into the next channel:
            // row 4, column 10 of 0xFF306050 gives 0xFFD060A0.
            texels[static_cast<size_t>(y * width + x)] = sheet.color + (row * 40 << 16) + col * 8;
        }
    }
    return texels;
}

bool WriteMenuScreensDemo(const std::string& folder) {
    std::error_code error;
    // A folder that cannot be made doesn't throw here; the write into it fails instead.
    std::filesystem::create_directories(folder + "/obj", error);
    for (const MenuSheet& sheet : kMenuSheets) {
        if (!WritePicture(folder + "/" + sheet.stem, sheet.cols * sheet.cellWidth,
                          sheet.rows * sheet.cellHeight, MakeMenuSheetTexels(sheet))) {
            return false;
        }
    }
    return true;
}

} // namespace Tools::TestPicture
