// The pictures of the flickering room behind the title and the system screens, and of the system screens'
// menu bar, each a plain colour of its own so that a test reads back which layer it sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestPicture {

inline constexpr int kRoomWidth = 1280;
inline constexpr int kRoomHeight = 720;
inline constexpr uint32_t kRoomBaseColor = 0xFF101018;
inline constexpr uint32_t kRoomUnlitColor = 0xFF203048;
inline constexpr uint32_t kRoomLitColor = 0xFFF0D890;
// The frame drawn on top: an opaque border this wide, clear inside.
inline constexpr int kRoomFrameWidth = 24;
inline constexpr uint32_t kRoomFrameColor = 0xFF402818;

// The bar's nine buttons: cells of kBarButtonWidth x kBarButtonHeight, one colour a state, the columns
// shaded apart; the hints one colour each column.
inline constexpr int kBarButtonWidth = 120;
inline constexpr int kBarButtonHeight = 48;
inline constexpr uint32_t kBarButtonColors[] = {0xFF306048, 0xFF50A070, 0xFFC06030, 0xFFE09050, 0xFF606060};
inline constexpr int kBarHintWidth = 128;
inline constexpr int kBarHintHeight = 40;
inline constexpr uint32_t kBarHintColor = 0xFF283048;

// The bar's sheet, 9 columns x 5 state rows: cell (column, row) is kBarButtonColors[row] with column x 8
// added to its blue.
std::vector<uint32_t> MakeBarButtonTexels();

// Writes "obj/b000_000" (base), "bg/bg_001_000_000_000_001" (unlit room), "bg/bg_001_000_000_000_000" (lit
// room), "obj/d000_000" (frame), "obj/e002_000" (bar buttons) and "obj/e002_001" (bar hints); false when
// anything cannot be written.
bool WriteRoomDemo(const std::string& folder);

} // namespace Tools::TestPicture
