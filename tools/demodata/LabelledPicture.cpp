// Drawing the labelled cells with a 5 x 7 font of digits, letters (drawn as capitals) and some punctuation.
#include "tools/demodata/LabelledPicture.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Tools::DemoData {
namespace {

using Glyph = std::array<uint8_t, 7>; // rows top first, bit 4 the leftmost column

// Draws test pictures whose cells can be told apart by eye and by colour, and packs pixels into a
// 24-bit BMP. DrawLabelledPicture splits the picture into a grid, fills each cell with CellFill
// and writes its name, number or caption in black or white ink. Label and LabelAndCaption choose
// text scales from the room in the cell, and Canvas paints glyphs as blocks of pixels. Pixels are
// 0xRRGGBB values from the top row down; MakeBmp24 turns them into the file's bottom-up rows.
constexpr Glyph kDigits[10] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}};

// In alphabetical order without gaps, because FindGlyph indexes it with the letter's distance from
// 'a' or 'A'.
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

// Drawn for a character that has no glyph, so the gap in the font is visible and the text keeps
// its spacing.
constexpr Glyph kUnknown = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

struct Punctuation {
    char c;
    Glyph glyph;
};
// The space needs its own blank entry, or it would be drawn as kUnknown and refused in captions.
// '|' has no entry because WrapCaption uses it to break lines.
constexpr Punctuation kPunctuation[] = {
    {'_', {0, 0, 0, 0, 0, 0, 0x1F}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
    {'/', {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0, 0x04}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0, 0x04}},
    {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},
    {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},
    {'\'', {0x04, 0x04, 0x08, 0, 0, 0, 0}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'+', {0, 0x04, 0x04, 0x1F, 0x04, 0x04, 0}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'=', {0, 0, 0x1F, 0, 0x1F, 0, 0}},
};

// Null means the font lacks the character. IsCaptionText depends on that answer, while GlyphOf
// replaces it with kUnknown for drawing.
const Glyph* FindGlyph(char c) {
    if (c >= '0' && c <= '9') {
        return &kDigits[c - '0'];
    }
    if (c >= 'a' && c <= 'z') {
        return &kLetters[c - 'a'];
    }
    if (c >= 'A' && c <= 'Z') {
        return &kLetters[c - 'A'];
    }
    for (const Punctuation& p : kPunctuation) {
        if (p.c == c) {
            return &p.glyph;
        }
    }
    return nullptr;
}

// In pixels and not scaled with the text.
constexpr int kMargin = 2;
constexpr int kAdvance = 6;    // a glyph's 5 columns and a gap
constexpr int kLineHeight = 9; // a glyph's 7 rows and a gap

const Glyph& GlyphOf(char c) {
    const Glyph* glyph = FindGlyph(c);
    return glyph != nullptr ? *glyph : kUnknown;
}

// Paints into a vector it does not own, which must outlive it and keep its size. Only the width is
// known here and nothing is clipped, so callers must keep every rectangle inside the picture.
class Canvas {
public:
    Canvas(int width, std::vector<uint32_t>* pixels) : m_Width(width), m_Pixels(pixels) {}

    void Fill(int x, int y, int w, int h, uint32_t colour) {
        for (int row = y; row < y + h; ++row) {
            // A run reaching past the right edge would continue at the start of the next row.
            std::fill_n(m_Pixels->begin() + static_cast<ptrdiff_t>(row) * m_Width + x, w, colour);
        }
    }
    void Text(int x, int y, int scale, std::string_view text, uint32_t colour) {
        for (char c : text) {
            const Glyph& glyph = GlyphOf(c);
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    // Column 0 reads bit 4, column 4 reads bit 0. Each set bit becomes a square of
                    // scale by scale pixels, so at scale 3 a glyph covers 15 by 21. Clear bits
                    // leave the cell's fill showing.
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
    // Three glyphs at scale 2 take (3 * 6 - 1) * 2 = 34 pixels. Without the special case, no
    // glyphs would give a negative width.
    return n == 0 ? 0 : (static_cast<int>(n) * kAdvance - 1) * scale;
}

// The label's two lines (one in a low cell) at a scale of 1 to maxScale, the largest that fits.
void Label(Canvas& canvas, int x, int y, int w, int h, std::string_view name, int cell, uint32_t colour,
           int maxScale) {
    const int roomW = w - 2 * kMargin;
    const int roomH = h - 2 * kMargin;
    const std::string number = "#" + std::to_string(cell);
    // Two lines need 7 + 9 = 16 pixels of room, so a cell at least 20 high; one line needs 7, a
    // cell at least 11 high. Anything lower gets no text.
    const int lines = roomH >= 2 * kLineHeight - 2 ? 2 : (roomH >= 7 ? 1 : 0);
    if (lines == 0) {
        return;
    }
    int scale = 1;
    // Grows while the full name and all lines still fit one size up. In a cell of 100 by 60 with a
    // name of 7 characters, scale 2 needs 82 of 96 pixels, scale 3 would need 123, so it stops at
    // 2.
    while (scale < maxScale && TextWidth(name.size(), scale + 1) <= roomW &&
           (lines * kLineHeight - 2) * (scale + 1) <= roomH) {
        ++scale;
    }
    // The last glyph needs no gap, hence the + 1: a room of 35 pixels holds 36 / 6 = 6 glyphs at
    // scale 1. The max keeps a negative room from turning into a huge size_t.
    const auto fits = static_cast<size_t>(std::max(0, (roomW + 1) / (kAdvance * scale)));
    if (lines == 2) {
        // A name too long for the cell drops its folder, then its extension, then the start of its stem.
        std::string_view shown = name;
        // With room for 6 glyphs, "obj/e004_001.bmp" becomes "e004_001.bmp", then "e004_001", then
        // "04_001". The end survives because numbered names differ there.
        if (shown.size() > fits) {
            // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole name is
            // kept.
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
    // With one line the offset is zero and the number takes the name's place at the top.
    canvas.Text(x + kMargin, y + kMargin + (lines - 1) * kLineHeight * scale, scale, shown, colour);
}

// The caption's words on lines no wider than roomW pixels at the scale, "|" breaking a line; empty when a
// word alone is wider.
std::vector<std::string> WrapCaption(std::string_view caption, int roomW, int scale) {
    std::vector<std::string> lines;
    size_t at = 0;
    // The <= lets an empty caption or one ending in "|" still produce its last, empty line. The
    // loop ends because at then becomes size + 1.
    while (at <= caption.size()) {
        const size_t bar = std::min(caption.find('|', at), caption.size());
        const std::string_view part = caption.substr(at, bar - at);
        std::string line;
        size_t word = 0;
        while (word < part.size()) {
            const size_t end = std::min(part.find(' ', word), part.size());
            const std::string_view next = part.substr(word, end - word);
            word = end + 1;
            // Doubled, leading and trailing spaces give empty words, which are dropped.
            if (next.empty()) {
                continue;
            }
            if (TextWidth(next.size(), scale) > roomW) {
                // The empty list tells CaptionScale that this scale is too large; words are not
                // split.
                return {};
            }
            // The + 1 is the space before the next word. In a room of 41 pixels at scale 1, "one
            // two three" breaks after "one two", whose 7 glyphs fill exactly 41.
            if (!line.empty() && TextWidth(line.size() + 1 + next.size(), scale) > roomW) {
                lines.push_back(line);
                line.clear();
            }
            line += line.empty() ? std::string(next) : " " + std::string(next);
        }
        // Pushed even when empty, so "a||b" yields a blank line between the two.
        lines.push_back(line);
        at = bar + 1;
    }
    return lines;
}

constexpr int kMaxCaptionScale = 8;

// The largest scale at which the caption's lines fit a room, 0 when none does.
int CaptionScale(std::string_view caption, int roomW, int roomH) {
    for (int scale = kMaxCaptionScale; scale >= 1; --scale) {
        // Wrapped anew for each scale, since larger letters move the line breaks and so change the
        // height.
        const std::vector<std::string> lines = WrapCaption(caption, roomW, scale);
        if (!lines.empty() && (static_cast<int>(lines.size()) * kLineHeight - 2) * scale <= roomH) {
            return scale;
        }
    }
    return 0;
}

// The caption's lines from the room's top left corner down.
void Caption(Canvas& canvas, int x, int y, int top, int scale, const std::vector<std::string>& lines,
             uint32_t colour) {
    // top is counted from the cell's upper edge and already includes the margin; the left margin
    // is added when drawing.
    int lineY = y + top;
    for (const std::string& line : lines) {
        canvas.Text(x + kMargin, lineY, scale, line, colour);
        lineY += kLineHeight * scale;
    }
}

// Small print in the top left and the caption below it, or the caption alone where the small print would keep
// it at the smallest scale; one too small for the caption shows the label alone. The caption keeps clear of
// the cell's right eighth and bottom fifth, where a screen is looked at to tell which cell it shows.
void LabelAndCaption(Canvas& canvas, int x, int y, int w, int h, std::string_view name, int cell,
                     std::string_view caption, uint32_t colour) {
    // A cell of 160 by 100 leaves 160 - 2 - 20 = 138 pixels of width, and its text must end above
    // row 80.
    const int roomW = w - kMargin - std::max(kMargin, w / 8);
    const int bottom = h - std::max(kMargin, h / 5);
    // Room for the label's two lines at scale 1: 2 + 16 + 2 = 20 pixels.
    const int belowLabel = kMargin + (2 * kLineHeight - 2) + kMargin;
    const int withLabel = CaptionScale(caption, roomW, bottom - belowLabel);
    const int alone = CaptionScale(caption, roomW, bottom - kMargin);
    // The label stays if the caption still reaches scale 2 beside it, or could not exceed scale 1
    // without it. Scales 1 with and 2 without the label therefore drop the label, while 1 and 1
    // keep both.
    if (withLabel > 0 && (withLabel > 1 || alone == 1)) {
        // The maximum scale of 1 holds the label within the space reserved by belowLabel.
        Label(canvas, x, y, w, h, name, cell, colour, 1);
        Caption(canvas, x, y, belowLabel, withLabel, WrapCaption(caption, roomW, withLabel), colour);
    } else if (alone > 0) {
        Caption(canvas, x, y, kMargin, alone, WrapCaption(caption, roomW, alone), colour);
    } else {
        Label(canvas, x, y, w, h, name, cell, colour, 4);
    }
}

} // namespace

// Accepts what the captions can show: font characters and the line break. Empty text passes.
bool IsCaptionText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '|' || FindGlyph(c) != nullptr; });
}

// A plain value of zero or more is itself the colour of every cell; a negative one selects the
// hashed colours. Drawing uses this function too, so a caller asking for a cell's fill gets the
// colour that was painted.
uint32_t CellFill(std::string_view picture, int cell, const PictureLook& look) {
    return look.plain >= 0 ? static_cast<uint32_t>(look.plain) : CellColour(picture, cell);
}

// Depends on the name and number alone, so a cell keeps its colour from run to run. The hash is
// 32-bit FNV-1a followed by an extra mixing step. Different cells may still share a colour by
// chance.
uint32_t CellColour(std::string_view picture, int cell) {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](char c) {
        // char may be signed; without the cast a byte above 127 would be sign-extended and change
        // the hash between platforms.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    };
    for (char c : picture) {
        mix(c);
    }
    // Separates name and number. Without it, picture "a1" with cell 2 would hash like picture "a"
    // with cell 12.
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
        // Maps each byte to 48 up to 207, keeping fills away from black and white: 0 gives 48, 128
        // gives 128 and 255 gives 48 + 159.
        colour |= (48u + (hash >> shift & 0xFFu) * 160u / 256u) << shift;
    }
    return colour;
}

// cols and rows must not be zero, as both are divisors.
std::vector<uint32_t> DrawLabelledPicture(std::string_view picture, int width, int height, int cols, int rows,
                                          const PictureLook& look) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    Canvas canvas(width, &pixels);
    // Rounded down, so leftover pixels at the right and bottom belong to no cell and stay 0. At
    // width 100 with 3 columns, cells are 33 wide and column 99 is left over.
    const int cellW = width / cols;
    const int cellH = height / rows;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const int cell = row * cols + col;
            const int x = col * cellW, y = row * cellH;
            const uint32_t fill = CellFill(picture, cell, look);
            canvas.Fill(x, y, cellW, cellH, fill);
            // A plain cell gets no text, so its whole area has one colour.
            if (look.plain >= 0) {
                continue;
            }
            const uint32_t r = fill >> 16 & 0xFF, g = fill >> 8 & 0xFF, b = fill & 0xFF;
            // Weighted brightness times 1000, with the switch at 128. A fill of (200, 100, 50)
            // gives 59800 + 58700 + 5700 = 124200, below 128000, so its ink is white.
            const uint32_t ink = r * 299 + g * 587 + b * 114 >= 128000 ? 0x000000u : 0xFFFFFFu;
            // Captions repeat when there are fewer than cells: with two, cell 3 gets the second.
            // The emptiness test also prevents a modulo by zero.
            const std::string_view caption =
                look.captions.empty() ? std::string_view()
                                      : look.captions[static_cast<size_t>(cell) % look.captions.size()];
            if (caption.empty()) {
                Label(canvas, x, y, cellW, cellH, picture, cell, ink, 4);
            } else {
                LabelAndCaption(canvas, x, y, cellW, cellH, picture, cell, caption, ink);
            }
        }
    }
    return pixels;
}

// pixels must hold at least width * height values; the size is not checked here.
std::string MakeBmp24(int width, int height, const std::vector<uint32_t>& pixels) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const auto rowBytes = static_cast<size_t>((width * 3 + 3) & ~3);
    // The 14-byte file header and the 40-byte info header, with the pixels directly after them.
    const uint32_t offset = 14 + 40;
    const auto imageBytes = static_cast<uint32_t>(rowBytes * static_cast<size_t>(height));
    std::string out(offset + imageBytes, '\0');
    char* at = out.data();
    // Writes the low byte first and moves at forward, so the calls below must stay in the order of
    // the header's fields.
    auto put = [&at](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            *at++ = static_cast<char>(value >> (8 * i) & 0xFF);
        }
    };
    // Comes out as the letters "BM" because the low byte goes first.
    put(0x4D42, 2);
    put(offset + imageBytes, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    // A positive height tells readers that the rows are stored bottom up.
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4); // uncompressed
    put(imageBytes, 4);
    put(2835, 4); // 72 dpi
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // Bottom row first; each row's padding stays zero.
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // Set afresh for each row, which steps over the padding. The last picture row lands
        // directly after the headers.
        at = out.data() + offset + rowBytes * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // The three low bytes of 0xRRGGBB come out as blue, green, red, the order BMP wants;
            // the top byte is dropped.
            put(row[x], 3);
        }
    }
    return out;
}

} // namespace Tools::DemoData
