// The pictures of the demo's settings screen ("demo/cfg/ConfigScene.ini"): its plate, buttons, slider,
// digits and help plates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestPicture {

// The settings buttons: one column of five 96 x 32 cells in the colours of the test button's states.
inline constexpr int kConfigButtonWidth = 96;
inline constexpr int kConfigButtonHeight = 32;
// The digits: twelve 12 x 20 cells, 0 to 9 in seven segments, an empty cell and a point; the colour key
// (pure green) around them.
inline constexpr int kDigitWidth = 12;
inline constexpr int kDigitHeight = 20;
std::vector<uint32_t> MakeDigitTexels();

// Writes "sys_cfg/back", "sys_cfg/button", "sys_cfg/frame", "sys_cfg/bar", "sys_cfg/knob", "sys_cfg/digits"
// and the help plates "sys_cfg/help0" .. "sys_cfg/help3"; false when anything cannot be written.
bool WriteConfigDemo(const std::string& folder);

} // namespace Tools::TestPicture
