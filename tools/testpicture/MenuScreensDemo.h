// The pictures of the replay gallery and the music room: the galleries' tabs and cell frame and the music
// room's panels, buttons, hints, knob and titles (the frames, header strip, page buttons and digits are the
// save and load screen's, the band the front screens'). Every sheet is cut into the grid the screens read,
// each cell a plain colour of its own (the state rows apart, the columns shaded apart), so that a screenshot
// tells which sheet and cell is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestPicture {

struct MenuSheet {
    const char* stem; // below the folder, '/' separated, without extension
    int cols;
    int rows;
    int cellWidth;
    int cellHeight;
    uint32_t color; // of cell (0, 0)
};

inline constexpr MenuSheet kMenuSheets[] = {
    {"obj/f001_000", 5, 5, 140, 60, 0xFF305070},   // category tabs
    {"obj/f000_000", 1, 5, 200, 180, 0xFF405040},  // cell frame
    {"obj/g000_000", 1, 1, 1110, 300, 0xFF202838}, // track panel
    {"obj/g001_000", 11, 5, 360, 64, 0xFF306050},  // track buttons
    {"obj/g002_000", 1, 1, 1104, 110, 0xFF202838}, // player panel
    {"obj/g002_002", 7, 5, 48, 48, 0xFF403050},    // player buttons
    {"obj/g002_003", 8, 1, 96, 32, 0xFF283048},    // player hints and the volume help
    {"obj/g002_001", 1, 1, 20, 30, 0xFFE0E0E0},    // volume knob
    {"obj/g003_000", 11, 1, 400, 40, 0xFF485870},  // track titles
};

// Cell (column, row) of a sheet: its colour with row x 40 added to red and column x 8 to blue.
std::vector<uint32_t> MakeMenuSheetTexels(const MenuSheet& sheet);

// Writes every sheet of kMenuSheets; false when anything cannot be written.
bool WriteMenuScreensDemo(const std::string& folder);

} // namespace Tools::TestPicture
