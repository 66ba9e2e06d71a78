// The save and load screen's pictures: its frames, header strip, page and arrow buttons, slot and comment
// buttons, the digit strip with readable seven-segment digits and the marker of the slot saved last (the band
// under a 4:3 screen is the front screens'). Each part has a colour of its own so that a test reads back
// which one it sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestPicture {

// Digit strip cells: 0-9, the date separator, the time separator, the empty slot's placeholder.
inline constexpr int kDigitCellWidth = 11;
inline constexpr int kDigitCellHeight = 16;
inline constexpr int kDigitCells = 13;
inline constexpr uint32_t kDigitColor = 0xFFF0F0E0;
// The slot button: one column of five state cells.
inline constexpr int kSlotButtonWidth = 350;
inline constexpr int kSlotButtonHeight = 190;
inline constexpr uint32_t kSlotButtonColors[] = {0xFF283850, 0xFF385878, 0xFF6080A8, 0xFF7090B8, 0xFF303030};

// The strip, kDigitCells cells of kDigitCellWidth x kDigitCellHeight, lit segments kDigitColor on clear.
std::vector<uint32_t> MakeDigitStripTexels();

// Writes "obj/e000_000" and "obj/e000_001" (upper and lower frame), "obj/e001_000" (header, six cells),
// "obj/e003_000" (arrows) and "obj/e003_001" (page buttons), "obj/e004_000" (slot button), "obj/e004_001"
// (digits), "obj/e004_002" (comment button) and "obj/e005_000" (marker); false when anything cannot be
// written.
bool WriteDataDemo(const std::string& folder);

} // namespace Tools::TestPicture
