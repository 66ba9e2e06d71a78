// The pictures of the yes/no window: its plate, its six messages and its Yes and No buttons, each a plain
// colour of its own so that a test reads back which one it sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestPicture {

inline constexpr int kPlateWidth = 1280;
inline constexpr int kPlateHeight = 120;
inline constexpr uint32_t kPlateColor = 0xFF283048;
// Six messages side by side, one colour each.
inline constexpr int kMessageWidth = 404;
inline constexpr int kMessageHeight = 64;
inline constexpr uint32_t kMessageColors[] = {0xFF5068A0, 0xFF6078B0, 0xFF7088C0,
                                              0xFF8098D0, 0xFF90A8E0, 0xFFA0B8F0};
// Two columns (Yes, No) of five states: normal, pointer over, pushed, pushed with pointer over, disabled.
inline constexpr int kAnswerWidth = 108;
inline constexpr int kAnswerHeight = 40;
inline constexpr uint32_t kAnswerColors[2][5] = {
    {0xFF30A050, 0xFF60D080, 0xFF207030, 0xFF40B060, 0xFF808080},
    {0xFFA03030, 0xFFE06060, 0xFF702020, 0xFFC04040, 0xFF808080},
};

// The Yes and No sheet, cell (column, row) filled with kAnswerColors[column][row].
std::vector<uint32_t> MakeAnswerTexels();

// Writes "obj/a002_000" (plate), "obj/a003_000" (messages) and "obj/a003_001" (buttons); false when anything
// cannot be written.
bool WriteControlsDemo(const std::string& folder);

} // namespace Tools::TestPicture
