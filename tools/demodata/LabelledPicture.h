// The sample game's placeholder pictures: a grid of equal cells, each filled with a colour derived from the
// picture's name and the cell's number, labelled with both in a small built-in font, so a screenshot tells
// which picture and cell is shown, and captioned with what it stands for in words a player reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tools::DemoData {

// How a picture looks beyond its grid.
struct PictureLook {
    // Cell c shows captions[c % size]: one caption for every cell, one a column (a button's five states
    // share it) or one a cell. Letters are drawn as capitals; "|" breaks a line; "" shows none.
    std::vector<std::string> captions;
    // 0xRRGGBB: every cell is this one colour, without label or caption (a black screen, say); -1: labelled.
    int64_t plain = -1;
};

// The fill of a cell as 0xRRGGBB: every channel from 48 to 207, never black, white or magenta.
uint32_t CellColour(std::string_view picture, int cell);

// The fill a cell of a picture that looks so gets: its plain colour, or CellColour.
uint32_t CellFill(std::string_view picture, int cell, const PictureLook& look);

// Pixels row by row, top first, as 0xRRGGBB: cols x rows cells (numbered row by row from 0) of width / cols
// x height / rows pixels. The label stays two pixels or more away from a cell's edges, so its corners show
// the fill. With a caption the label is small print in the top left and the caption, as large as fits, stands
// below it (or alone in a low cell whose caption the small print would keep tiny), clear of the cell's right
// eighth and bottom fifth.
std::vector<uint32_t> DrawLabelledPicture(std::string_view picture, int width, int height, int cols, int rows,
                                          const PictureLook& look = {});

// The characters a caption may use (letters of either case, digits, blanks and the font's punctuation).
bool IsCaptionText(std::string_view text);

// The bytes of a 24-bit bottom-up BMP of the pixels.
std::string MakeBmp24(int width, int height, const std::vector<uint32_t>& pixels);

} // namespace Tools::DemoData
