// Drawing the test picture and writing it as a BMP with an alpha side file.
#include "tools/testpicture/TestPicture.h"

#include "tools/testpicture/AnimeDemo.h"
#include "tools/testpicture/GalleryDemo.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace Tools::TestPicture {

namespace {

// Writes the low byte first whatever the host's byte order, as BMP fields need. Higher bits are
// dropped, which lets Append32 pass its whole value for the lower half.
void Append16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// 0x11223344 comes out as the bytes 44 33 22 11.
void Append32(std::string& out, uint32_t value) {
    Append16(out, value);
    Append16(out, value >> 16);
}

// Binary mode keeps bytes that look like line ends from being translated. If the file cannot be
// opened the stream is already in a failed state, so the insertion does nothing and the result is
// false.
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

} // namespace

// Three independent patterns meet in each texel: the column picks the band, the row its
// brightness, and the distance from the centre its alpha.
std::vector<uint32_t> MakeTexels(int width, int height) {
    constexpr uint32_t kBands[] = {0xE04040, 0xE0A040, 0xE0E040, 0x40C060, 0x40A0E0, 0x6060E0, 0xB060D0};
    constexpr int kBandCount = sizeof(kBands) / sizeof(kBands[0]);
    // At 800 x 600 the radius is 240, and the alpha falls over the next quarter of it, up to 300.
    const double radius = std::min(width, height) * 0.4;
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Falls from 1.0 in the top row to 0.4 in the bottom one; the max keeps a picture one row
        // high from dividing by zero.
        const double light = 1.0 - 0.6 * y / std::max(height - 1, 1);
        for (int x = 0; x < width; ++x) {
            // Multiplying before the integer division spreads the bands evenly: at width 800, x =
            // 400 gives 2800 / 800 = 3, the green band.
            const uint32_t band = kBands[std::min(x * kBandCount / std::max(width, 1), kBandCount - 1)];
            uint32_t rgb = 0;
            // Each channel is scaled on its own, so that no fraction of one spills into the next.
            // In the bottom row 0xE0 becomes 224 x 0.4 = 89.
            for (int shift = 0; shift < 24; shift += 8) {
                rgb |= static_cast<uint32_t>(((band >> shift) & 0xFF) * light) << shift;
            }
            const double distance = std::hypot(x - width / 2.0, y - height / 2.0);
            // 0 inside the disc, 1 beyond the rim. With radius 240, a distance of 270 gives 0.5
            // and so an alpha of 175; the corners end at 96.
            const double fade = std::clamp((distance - radius) / (radius * 0.25), 0.0, 1.0);
            const auto alpha = static_cast<uint32_t>(255 - fade * (255 - 96));
            texels.push_back(alpha << 24 | rgb);
        }
    }
    return texels;
}

std::vector<uint32_t> MakeSecondTexels(int width, int height) {
    constexpr int kSquare = 100;
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Runs from 0 to 47 across the picture, small enough that no channel below overflows
            // or goes negative.
            const uint32_t shade = static_cast<uint32_t>(x * 48 / std::max(width, 1));
            // The parity of column plus row makes the chequerboard: (150, 50) is 1 + 0, magenta,
            // and (150, 150) is 1 + 1, near-white.
            const bool magenta = (x / kSquare + y / kSquare) % 2 != 0;
            // Magenta squares brighten to the right while near-white ones darken, with green and
            // blue respectively held fixed.
            const uint32_t rgb = magenta ? (0xD0 + shade / 2) << 16 | 0x20 << 8 | (0x80 + shade)
                                         : (0xF0 - shade) << 16 | (0xF0 - shade) << 8 | 0xE8;
            texels.push_back(0xFF000000u | rgb);
        }
    }
    return texels;
}

std::vector<uint32_t> MakeButtonTexels() {
    constexpr int kFrame = 3;
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(kButtonWidth) * kButtonHeight * 5);
    // Every cell has the sheet's full width, so appending whole cells stacks them downwards in the
    // order of kButtonColors.
    for (const uint32_t color : kButtonColors) {
        // Each channel at half for the frame.
        const uint32_t frame = 0xFF000000u | (color >> 1 & 0x7F7F7F);
        for (int y = 0; y < kButtonHeight; ++y) {
            for (int x = 0; x < kButtonWidth; ++x) {
                const bool edge =
                    x < kFrame || y < kFrame || x >= kButtonWidth - kFrame || y >= kButtonHeight - kFrame;
                texels.push_back(edge ? frame : color);
            }
        }
    }
    return texels;
}

std::vector<uint32_t> MakeSparkTexels(int size, uint32_t color) {
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(size) * static_cast<size_t>(size));
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half texel measures from texel centres, which keeps the glow symmetric: at size
            // 64, columns 31 and 32 are both 0.5 from the middle.
            const double distance = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
            const double glow = std::clamp(1.0 - distance / radius, 0.0, 1.0);
            uint32_t rgb = 0;
            // Stops before bit 24, so an alpha in the colour argument is ignored and the sprite is
            // opaque throughout, black where the glow is 0.
            for (int shift = 0; shift < 24; shift += 8) {
                // Squaring the glow tightens the bright core: halfway out it is 0.5, which leaves
                // a quarter of the colour.
                rgb |= static_cast<uint32_t>(((color >> shift) & 0xFF) * glow * glow) << shift;
            }
            texels.push_back(0xFF000000u | rgb);
        }
    }
    return texels;
}

std::vector<uint32_t> MakeLayerTexels(int width, int height) {
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The lower half adds 2 and the right half adds 1, matching the order of kLayerColors:
            // bottom-left is 2 + 0, the third colour.
            texels.push_back(kLayerColors[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)]);
        }
    }
    return texels;
}

std::vector<uint32_t> MakeNoiseTexels(int width, int height) {
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The fixed start makes every run produce the same noise. The step below counts on unsigned
    // arithmetic wrapping at 32 bits.
    uint32_t state = 12345;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1103515245u + 12345u;
        // The top byte is used because the low bits of such a generator repeat after very short
        // periods.
        const uint32_t grey = state >> 24;
        // The multiplication copies the grey into all three channels: 0x5A becomes 0x5A5A5A.
        texels.push_back(0xFF000000u | grey * 0x010101u);
    }
    return texels;
}

std::vector<uint32_t> MakeScrollTexels(int width, int height) {
    constexpr uint32_t kBands[] = {0xFF204080, 0xFF3070B0, 0xFF60A0D0, 0xFF90C8E8};
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Compares x / width with y / height by cross-multiplying, so no fraction is lost. The
            // line runs from corner to corner, and the limit of width * 2 keeps texels less than
            // two rows above or below it.
            const bool diagonal = std::abs(x * height - y * width) < width * 2;
            // Four bands of a quarter of the width each, 128 texels at width 512; the mask keeps
            // the index inside kBands.
            texels.push_back(diagonal ? 0xFFFFFFFFu : kBands[(x * 4 / std::max(width, 1)) & 3]);
        }
    }
    return texels;
}

std::vector<uint32_t> MakeGrainTexels(int kind) {
    // The colour's own alpha is masked off because the falloff's alpha is ORed in its place.
    const uint32_t color = kGrainColors[std::clamp(kind, 0, 2)] & 0xFFFFFF;
    // Kinds 0, 1 and 2 get radii of 32, 24 and 16 in the same 64 x 64 square, so later kinds are
    // smaller grains with a wider clear margin.
    const double radius = kGrainSize / 2.0 - 8.0 * kind;
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(kGrainSize) * kGrainSize);
    for (int y = 0; y < kGrainSize; ++y) {
        for (int x = 0; x < kGrainSize; ++x) {
            const double distance = std::hypot(x + 0.5 - kGrainSize / 2.0, y + 0.5 - kGrainSize / 2.0);
            const double alpha = std::clamp(1.0 - distance / radius, 0.0, 1.0);
            // Only the alpha falls off; the colour stays whole even in clear texels, so smoothing
            // between texels brings in no dark rim.
            texels.push_back(static_cast<uint32_t>(alpha * 255.0) << 24 | color);
        }
    }
    return texels;
}

std::vector<uint32_t> MakeRainTexels() {
    std::vector<uint32_t> texels;
    texels.reserve(static_cast<size_t>(kRainWidth) * kRainHeight);
    for (int y = 0; y < kRainHeight; ++y) {
        // The outer two of the six rows get half the alpha, which softens the streak's long edges.
        const double across = y == 0 || y == kRainHeight - 1 ? 0.5 : 1.0;
        for (int x = 0; x < kRainWidth; ++x) {
            // Dividing by kRainWidth - 1 makes the last column exactly 1, so the head is 255 in
            // the inner rows and 127 in the outer ones.
            const double along = static_cast<double>(x) / (kRainWidth - 1);
            texels.push_back(static_cast<uint32_t>(along * across * 255.0) << 24 | 0xFFFFFFu);
        }
    }
    return texels;
}

// Needs at least width x height texels, since the loop indexes by size while the header's byte
// count comes from the vector. Four bytes a texel keep the rows aligned without padding. An 800 x
// 600 picture takes 54 + 1,920,000 bytes.
std::string MakeBmp(int width, int height, const std::vector<uint32_t>& texels) {
    constexpr uint32_t kHeaders = 14 + 40;
    const auto pixelBytes = static_cast<uint32_t>(texels.size() * 4);
    std::string out;
    // Low byte first, this spells the signature "BM".
    Append16(out, 0x4D42);
    Append32(out, kHeaders + pixelBytes);
    Append32(out, 0);
    Append32(out, kHeaders);
    Append32(out, 40);
    Append32(out, static_cast<uint32_t>(width));
    Append32(out, static_cast<uint32_t>(height));
    Append16(out, 1);
    Append16(out, 32);
    // The remaining header fields may all be zero: no compression, and no stated image size,
    // resolution or palette.
    for (int i = 0; i < 6; ++i) {
        Append32(out, 0);
    }
    // A positive height in the header means the bottom row is stored first, so the rows are walked
    // backwards.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            // Low byte first gives the blue, green, red order of the format. The fourth byte is
            // cleared, as the alpha travels in the side file alone.
            Append32(out,
                     texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] &
                         0x00FFFFFF);
        }
    }
    return out;
}

// One byte a texel with no header, so the plane carries no size; it has to be read with the
// dimensions of the matching BMP, whose rows run the other way.
std::string MakeAlphaPlane(const std::vector<uint32_t>& texels) {
    std::string plane;
    plane.reserve(texels.size());
    for (uint32_t texel : texels) {
        plane.push_back(static_cast<char>(texel >> 24));
    }
    return plane;
}

// When the BMP fails the alpha plane isn't tried; when only the plane fails, the BMP stays behind.
bool WritePicture(const std::string& stem, int width, int height, const std::vector<uint32_t>& texels) {
    return WriteFile(stem + ".bmp", MakeBmp(width, height, texels)) &&
           WriteFile(stem + ".alp", MakeAlphaPlane(texels));
}

bool WritePicture(const std::string& stem, int width, int height) {
    return WritePicture(stem, width, height, MakeTexels(width, height));
}

std::vector<uint32_t> MakeWindowTexels() {
    constexpr int kFrame = 4;
    std::vector<uint32_t> texels(static_cast<size_t>(kWindowWidth * kWindowHeight), kWindowColor);
    for (int y = 0; y < kWindowHeight; ++y) {
        for (int x = 0; x < kWindowWidth; ++x) {
            // Overwrites the four outermost texels on each side; the rest keeps the plate colour
            // from the constructor.
            if (x < kFrame || y < kFrame || x >= kWindowWidth - kFrame || y >= kWindowHeight - kFrame) {
                texels[static_cast<size_t>(y * kWindowWidth + x)] = 0xFF8090C0;
            }
        }
    }
    return texels;
}

bool WriteDemoPictures(const std::string& folder) {
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    constexpr int kSpark = 64;
    // Collects folder errors without throwing; a folder that is really missing makes a later write
    // return false.
    std::error_code error;
    std::filesystem::create_directories(folder + "/zanobj", error);
    std::filesystem::create_directories(folder + "/obj/small", error);
    std::filesystem::create_directories(folder + "/sys", error);
    std::filesystem::create_directories(folder + "/parts", error);
    for (int kind = 0; kind < 3; ++kind) {
        if (!WritePicture(folder + "/parts/0_000_00" + std::to_string(kind), kGrainSize, kGrainSize,
                          MakeGrainTexels(kind))) {
            return false;
        }
    }
    for (int i = 0; i < 5; ++i) {
        if (!WritePicture(folder + "/testparticle" + std::to_string(i), kParticleSize, kParticleSize,
                          MakeSparkTexels(kParticleSize, kParticleColors[i]))) {
            return false;
        }
    }
    // The chain stops at the first failure, so the order decides which pictures exist afterwards.
    // Each size appears both here and in the maker's arguments, and the two must agree.
    return WritePicture(folder + "/sys/noise2_small", 640, 360, MakeNoiseTexels(640, 360)) &&
           WritePicture(folder + "/testscroll", 512, 256, MakeScrollTexels(512, 256)) &&
           WritePicture(folder + "/sys/rain", kRainWidth, kRainHeight, MakeRainTexels()) &&
           WritePicture(folder + "/testpicture", kWidth, kHeight) &&
           WritePicture(folder + "/testpicture2", kWidth, kHeight, MakeSecondTexels(kWidth, kHeight)) &&
           WritePicture(folder + "/testbutton", kButtonWidth, kButtonHeight * 5, MakeButtonTexels()) &&
           WritePicture(folder + "/zanobj/zan006-000", kSpark, kSpark, MakeSparkTexels(kSpark, 0xFFF0C0)) &&
           WritePicture(folder + "/zanobj/zan006-001", kSpark, kSpark, MakeSparkTexels(kSpark, 0x80E0FF)) &&
           WritePicture(folder + "/testlayer", kLayerWidth, kLayerHeight,
                        MakeLayerTexels(kLayerWidth, kLayerHeight)) &&
           WritePicture(folder + "/obj/small/testlayer", kLayerWidth / 4, kLayerHeight / 4,
                        MakeLayerTexels(kLayerWidth / 4, kLayerHeight / 4)) &&
           WritePicture(folder + "/testwindow", kWindowWidth, kWindowHeight, MakeWindowTexels()) &&
           WriteAnimeDemo(folder) && WriteGalleryDemo(folder);
}

} // namespace Tools::TestPicture
