// The slash and aura demo pictures.
#include "tools/testpicture/EffectDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace Tools::TestPicture {

namespace {

// WriteSlash takes both the picture size and the stroke's end points from this area, so the ends
// lie on its left and right edges.
constexpr int kAreaWidth = 800;
constexpr int kAreaHeight = 600;

// Binary mode keeps the line ends as plain "\n" on every platform. A failed open leaves the stream
// in a failed state, the output is then skipped and the result is false.
bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A full-area slash picture whose stroke runs corner to corner, turned by the variant.
bool WriteSlash(const std::string& path, int variant, uint32_t color) {
    // Odd variants start at the right edge, and each step of variant % 4 moves the start down and
    // the end up by 40. Variant 3 runs from (800, 120) to (0, 480); variant 4 is the same as 0.
    const int x0 = variant % 2 == 0 ? 0 : kAreaWidth;
    const int x1 = kAreaWidth - x0;
    const int y0 = 40 * (variant % 4);
    return WritePicture(path, kAreaWidth, kAreaHeight,
                        MakeStrokeTexels(kAreaWidth, kAreaHeight, x0, y0, x1, kAreaHeight - y0, 14, color));
}

std::vector<uint32_t> MakeFigureTexels(bool outline) {
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(kAuraWidth) * kAuraHeight);
    for (int y = 0; y < kAuraHeight; ++y) {
        for (int x = 0; x < kAuraWidth; ++x) {
            // An upright ellipse: the figure inside, its outline a band around the edge.
            const double dx = (x - kAuraWidth / 2.0) / (kAuraWidth * 0.35);
            // The centre is (160, 198) with radii 112 and 162, so the ellipse spans y 36 to 360
            // and stands on the bottom edge. r is 1 exactly on its rim.
            const double dy = (y - kAuraHeight * 0.55) / (kAuraHeight * 0.45);
            const double r = std::sqrt(dx * dx + dy * dy);
            if (outline) {
                // The glow is full at r = 1 and gone 1/12 of a radius to either side, about 9
                // pixels at the flanks. Half a glow gives level 127 and the texel 0xFF7F7F3F;
                // outside the band the outline picture is opaque black, not clear.
                const double glow = std::clamp(1.0 - std::abs(r - 1.0) * 12.0, 0.0, 1.0);
                const auto level = static_cast<uint32_t>(255 * glow);
                texels.push_back(0xFF000000u | level << 16 | level << 8 | level / 2);
            } else {
                texels.push_back(r <= 1.0 ? kAuraColor : 0x00000000u);
            }
        }
    }
    return texels;
}

} // namespace

std::vector<uint32_t> MakeStrokeTexels(int width, int height, int x0, int y0, int x1, int y1, int halfWidth,
                                       uint32_t color) {
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    // The lower bound of 1 keeps the division below defined when both points coincide.
    const double length = std::max(std::hypot(dx, dy), 1.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The cross product over the length is the distance to the endless line, so the stroke
            // does not stop at its two points but runs on to the picture's edges.
            const double distance = std::abs((x - x0) * dy - (y - y0) * dx) / length;
            // halfWidth must be above 0, as it divides here.
            const double fade = std::clamp(1.0 - distance / halfWidth, 0.0, 1.0);
            const auto alpha = static_cast<uint32_t>(255 * fade);
            // White at the core, the colour towards the edges.
            uint32_t rgb = 0;
            // Only the three colour bytes are read; the alpha of `color` is ignored. Squaring the
            // fade keeps the white close to the core: at half fade alpha is 127 and a red of 224
            // rises by a quarter of the missing 31, to 231.
            for (int shift = 0; shift < 24; shift += 8) {
                const double channel =
                    (color >> shift & 0xFF) + (255 - (color >> shift & 0xFF)) * fade * fade;
                rgb |= static_cast<uint32_t>(channel) << shift;
            }
            texels.push_back(alpha << 24 | rgb);
        }
    }
    return texels;
}

bool WriteEffectDemo(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder + "/zan", error);
    std::filesystem::create_directories(folder + "/zanobj", error);
    const char* slashes[] = {"zan000-000", "zan000-001", "zan000-002", "zan000-003",
                             "zan000-004", "zan000-005", "zan000-006", "zan000-007",
                             "zan000-008", "zan000-009", "zan004-000", "zan004-001"};
    // The index doubles as the variant, so the strokes repeat every four names. The bound must
    // match the list of names.
    for (int i = 0; i < 12; ++i) {
        if (!WriteSlash(folder + "/zan/" + slashes[i], i, 0xFFE03030)) {
            return false;
        }
    }
    // The three quick cuts of slash kind 0, then its full-area pictures and those of kind 3.
    constexpr int kCut = 240;
    for (const char* cut : {"zan005-000", "zan005-001", "zan005-002"}) {
        if (!WritePicture(folder + "/zanobj/" + cut, kCut, kCut,
                          MakeStrokeTexels(kCut, kCut, 0, 0, kCut, kCut, 10, 0xFFF0F0A0))) {
            return false;
        }
    }
    const struct {
        const char* name;
        int variant;
        uint32_t color;
    } full[] = {{"zan007-000", 0, 0xFF101010}, {"zan003-000", 1, 0xFFF08020}, {"zan002-000", 0, 0xFFE03030},
                {"zan002-001", 1, 0xFFE03030}, {"zan002-002", 2, 0xFFE03030}, {"zan002-003", 3, 0xFFA01010},
                {"zan001-003", 2, 0xFF802020}};
    for (const auto& picture : full) {
        if (!WriteSlash(folder + "/zanobj/" + picture.name, picture.variant, picture.color)) {
            return false;
        }
    }
    // Figure and outline share one size and ellipse, so the glow of the second lies over the rim
    // of the first. The text's x values stay within the picture's 320 columns.
    return WritePicture(folder + "/testaura", kAuraWidth, kAuraHeight, MakeFigureTexels(false)) &&
           WritePicture(folder + "/testaura_ol", kAuraWidth, kAuraHeight, MakeFigureTexels(true)) &&
           WriteText(folder + "/testaura.txt", "; flame columns: height, left x, right x\n#aura_pos\n"
                                               "300 0 80\n300 240 320\n60 110 210\n##\n");
}

} // namespace Tools::TestPicture
