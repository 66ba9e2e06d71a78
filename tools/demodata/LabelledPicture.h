// The sample game's placeholder pictures: a grid of equal cells, each filled with a colour derived from the
// picture's name and the cell's number, labelled with both in a small built-in font, so a screenshot tells
// which picture and cell is shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tools::DemoData {

// The fill of a cell as 0xRRGGBB: every channel from 48 to 207, never black, white or magenta.
uint32_t CellColour(std::string_view picture, int cell);

// Pixels row by row, top first, as 0xRRGGBB: cols x rows cells (numbered row by row from 0) of width / cols
// x height / rows pixels. The label stays two pixels or more away from a cell's edges, so its corners show
// the fill.
std::vector<uint32_t> DrawLabelledPicture(std::string_view picture, int width, int height, int cols,
                                          int rows);

// The bytes of a 24-bit bottom-up BMP of the pixels.
std::string MakeBmp24(int width, int height, const std::vector<uint32_t>& pixels);

} // namespace Tools::DemoData
