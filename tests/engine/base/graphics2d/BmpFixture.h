// BMP files made byte by byte for the image tests.
#pragma once

#include <cstdint>
#include <string>

namespace CorvelTest {

struct BmpHeader {
    uint16_t type = 0x4D42;
    uint32_t infoSize = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
};

inline void Append16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void Append32(std::string& out, uint32_t value) {
    Append16(out, value);
    Append16(out, value >> 16);
}

// The two headers (the info header padded with zeros to infoSize) followed by body as it is.
inline std::string MakeBmp(const BmpHeader& header, const std::string& body) {
    std::string out;
    Append16(out, header.type);
    Append32(out, static_cast<uint32_t>(14 + header.infoSize + body.size()));
    Append32(out, 0);
    Append32(out, 14 + header.infoSize);
    Append32(out, header.infoSize);
    Append32(out, static_cast<uint32_t>(header.width));
    Append32(out, static_cast<uint32_t>(header.height));
    Append16(out, 1);
    Append16(out, header.bitCount);
    Append32(out, header.compression);
    for (uint32_t i = 20; i < header.infoSize && i < 40; i += 4) {
        Append32(out, 0);
    }
    out.append(header.infoSize > 40 ? header.infoSize - 40 : 0, '\0');
    return out + body;
}

// A 24-bit bottom-up picture of the size whose bytes run through a ramp of colours.
inline std::string MakeRampBmp24(int width, int height) {
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::string body(stride * static_cast<size_t>(height), '\0');
    for (size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>((i + 54) * 7);
    }
    BmpHeader header;
    header.width = width;
    header.height = height;
    return MakeBmp(header, body);
}

// A palette of 256 entries: entry i is blue i, green 255 - i, red i / 2.
inline std::string MakePalette() {
    std::string palette;
    for (int i = 0; i < 256; ++i) {
        palette.push_back(static_cast<char>(i));
        palette.push_back(static_cast<char>(255 - i));
        palette.push_back(static_cast<char>(i / 2));
        palette.push_back('\0');
    }
    return palette;
}

} // namespace CorvelTest
