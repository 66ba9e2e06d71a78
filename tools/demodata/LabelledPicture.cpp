// Drawing the labelled cells with a 5 x 7 font of digits, letters (drawn as capitals) and "_./-#".
#include "tools/demodata/LabelledPicture.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Tools::DemoData {
namespace {

using Glyph = std::array<uint8_t, 7>; // rows top first, bit 4 the leftmost column

constexpr Glyph kDigits[10] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}};

constexpr Glyph kLetters[26] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}};

constexpr Glyph kUnderscore = {0, 0, 0, 0, 0, 0, 0x1F};
constexpr Glyph kDot = {0, 0, 0, 0, 0, 0x0C, 0x0C};
constexpr Glyph kSlash = {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0};
constexpr Glyph kDash = {0, 0, 0, 0x1F, 0, 0, 0};
constexpr Glyph kHash = {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A};
constexpr Glyph kBlank = {0, 0, 0, 0, 0, 0, 0};
constexpr Glyph kUnknown = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

constexpr int kMargin = 2;
constexpr int kAdvance = 6;    // a glyph's 5 columns and a gap
constexpr int kLineHeight = 9; // a glyph's 7 rows and a gap

const Glyph& GlyphOf(char c) {
    if (c >= '0' && c <= '9') {
        return kDigits[c - '0'];
    }
    if (c >= 'a' && c <= 'z') {
        return kLetters[c - 'a'];
    }
    if (c >= 'A' && c <= 'Z') {
        return kLetters[c - 'A'];
    }
    switch (c) {
    case '_':
        return kUnderscore;
    case '.':
        return kDot;
    case '/':
        return kSlash;
    case '-':
        return kDash;
    case '#':
        return kHash;
    case ' ':
        return kBlank;
    default:
        return kUnknown;
    }
}

class Canvas {
public:
    Canvas(int width, std::vector<uint32_t>* pixels) : m_Width(width), m_Pixels(pixels) {}

    void Fill(int x, int y, int w, int h, uint32_t colour) {
        for (int row = y; row < y + h; ++row) {
            std::fill_n(m_Pixels->begin() + static_cast<ptrdiff_t>(row) * m_Width + x, w, colour);
        }
    }
    void Text(int x, int y, int scale, std::string_view text, uint32_t colour) {
        for (char c : text) {
            const Glyph& glyph = GlyphOf(c);
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    if ((glyph[static_cast<size_t>(row)] >> (4 - column) & 1) != 0) {
                        Fill(x + column * scale, y + row * scale, scale, scale, colour);
                    }
                }
            }
            x += kAdvance * scale;
        }
    }

private:
    int m_Width;
    std::vector<uint32_t>* m_Pixels;
};

// The room a text of n glyphs takes at a scale, without the gap after its last glyph.
int TextWidth(size_t n, int scale) {
    return n == 0 ? 0 : (static_cast<int>(n) * kAdvance - 1) * scale;
}

void Label(Canvas& canvas, int x, int y, int w, int h, std::string_view name, int cell, uint32_t colour) {
    const int roomW = w - 2 * kMargin;
    const int roomH = h - 2 * kMargin;
    const std::string number = "#" + std::to_string(cell);
    const int lines = roomH >= 2 * kLineHeight - 2 ? 2 : (roomH >= 7 ? 1 : 0);
    if (lines == 0) {
        return;
    }
    int scale = 1;
    while (scale < 4 && TextWidth(name.size(), scale + 1) <= roomW &&
           (lines * kLineHeight - 2) * (scale + 1) <= roomH) {
        ++scale;
    }
    const auto fits = static_cast<size_t>(std::max(0, (roomW + 1) / (kAdvance * scale)));
    if (lines == 2) {
        // A name too long for the cell drops its folder, then its extension, then the start of its stem.
        std::string_view shown = name;
        if (shown.size() > fits) {
            shown = shown.substr(shown.rfind('/') + 1);
        }
        if (shown.size() > fits && shown.rfind('.') != std::string_view::npos) {
            shown = shown.substr(0, shown.rfind('.'));
        }
        if (shown.size() > fits) {
            shown = shown.substr(shown.size() - fits);
        }
        canvas.Text(x + kMargin, y + kMargin, scale, shown, colour);
    }
    const std::string_view shown = std::string_view(number).substr(0, fits);
    canvas.Text(x + kMargin, y + kMargin + (lines - 1) * kLineHeight * scale, scale, shown, colour);
}

} // namespace

uint32_t CellColour(std::string_view picture, int cell) {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](char c) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    };
    for (char c : picture) {
        mix(c);
    }
    mix('\0');
    for (char c : std::to_string(cell)) {
        mix(c);
    }
    // One more round spreads the last characters into every byte.
    hash ^= hash >> 15;
    hash *= 0x2C1B3C6Du;
    hash ^= hash >> 12;
    uint32_t colour = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        colour |= (48u + (hash >> shift & 0xFFu) * 160u / 256u) << shift;
    }
    return colour;
}

std::vector<uint32_t> DrawLabelledPicture(std::string_view picture, int width, int height, int cols,
                                          int rows) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    Canvas canvas(width, &pixels);
    const int cellW = width / cols;
    const int cellH = height / rows;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const int cell = row * cols + col;
            const uint32_t fill = CellColour(picture, cell);
            canvas.Fill(col * cellW, row * cellH, cellW, cellH, fill);
            const uint32_t r = fill >> 16 & 0xFF, g = fill >> 8 & 0xFF, b = fill & 0xFF;
            const uint32_t ink = r * 299 + g * 587 + b * 114 >= 128000 ? 0x000000u : 0xFFFFFFu;
            Label(canvas, col * cellW, row * cellH, cellW, cellH, picture, cell, ink);
        }
    }
    return pixels;
}

std::string MakeBmp24(int width, int height, const std::vector<uint32_t>& pixels) {
    const auto rowBytes = static_cast<uint32_t>((width * 3 + 3) & ~3);
    const uint32_t offset = 14 + 40;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::string out;
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
        }
    };
    put(0x4D42, 2);
    put(offset + imageBytes, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4); // uncompressed
    put(imageBytes, 4);
    put(2835, 4); // 72 dpi
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            put(pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)], 3);
        }
        out.append(rowBytes - (out.size() - start), '\0');
    }
    return out;
}

} // namespace Tools::DemoData
