// Placeholders of the configuration screen's pictures in the game folder's "obj": its frames and title strip,
// tab, arrow and command buttons, the four pages' plates, buttons and help strips, the slider's buttons, knob
// and digits, and the window-size preview. Buttons are sheets of five state rows, each column shaded apart;
// the digit strip holds seven-segment digits 0-9 in its first ten of thirteen cells. The check box, the
// preview's desktop and window and the 4:3 band are the front screens' (FrontDemo.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestPicture {

inline constexpr uint32_t kConfigStateColors[] = {0xFF405878, 0xFF6088B8, 0xFFD08030, 0xFFE8B050, 0xFF484848};
inline constexpr int kConfigDigitWidth = 12;
inline constexpr int kConfigDigitHeight = 18;
inline constexpr int kConfigDigitCells = 13;

// cols x 5 cells of width x height: cell (column, row) framed in kConfigStateColors[row] with column x 12
// added to its red.
std::vector<uint32_t> MakeConfigButtonTexels(int cols, int width, int height);
// The 13-cell digit strip, white digits on a clear ground.
std::vector<uint32_t> MakeConfigDigitTexels();

// False when a picture cannot be written.
bool WriteConfigSceneDemo(const std::string& folder);

} // namespace Tools::TestPicture
