// The pictures of the front screens (the window-type selection, the logo and the title), each a plain colour
// of its own so that a test reads back which one it sees.
#pragma once

#include <cstdint>
#include <string>

namespace Tools::TestPicture {

// The selection, laid out in pixels of the 800 x 600 window.
inline constexpr uint32_t kSelectScreenColor = 0xFF304050;
inline constexpr int kTypeButtonWidth = 100;
inline constexpr int kTypeButtonHeight = 40;
inline constexpr int kSwitchWidth = 40;
inline constexpr int kPreviewWidth = 160;
inline constexpr int kPreviewHeight = 90;
inline constexpr uint32_t kPreviewScreenColor = 0xFF506070;
inline constexpr uint32_t kPreviewWindowColor = 0xFFA0A060;
// Button cells by state row (normal, pointer over, pushed, pushed with pointer over, disabled), each column
// with its index x 8 added to the blue.
inline constexpr uint32_t kFrontButtonColors[] = {0xFF307060, 0xFF50B090, 0xFFC07030, 0xFFE0A050, 0xFF606060};

// The logo, authored 1280 wide: the strip that stays, the first hold, the second hold's two pictures and the
// band below row 720.
inline constexpr uint32_t kLogoStripColor = 0xFF7090B0;
inline constexpr uint32_t kLogoFirstColor = 0xFFC0A040;
inline constexpr uint32_t kLogoSecondTopColor = 0xFF40A0C0;
inline constexpr uint32_t kLogoSecondColor = 0xFFA04080;
inline constexpr uint32_t kBandColor = 0xFF181820;

// The title: its name picture at (240, 55), the frame's top border, the main buttons' cells and hints.
inline constexpr int kTitleNameWidth = 800;
inline constexpr int kTitleNameHeight = 160;
inline constexpr uint32_t kTitleNameColor = 0xFFD0C090;
inline constexpr int kTitleFrameBorder = 40;
inline constexpr uint32_t kTitleFrameColor = 0xFF302018;
inline constexpr int kMainButtonWidth = 130;
inline constexpr int kMainButtonHeight = 50;
inline constexpr int kSubButtonWidth = 200;
inline constexpr int kSubButtonHeight = 50;
inline constexpr uint32_t kTitleHintColor = 0xFF283048;

// Writes the selection's "obj/a000_000", "obj/a001_000" to "obj/a001_002", "obj/a004_000" and "obj/a004_001";
// the logo's "obj/b000_001", "obj/b001_000", "obj/c000_000", "obj/c000_002" and "obj/k000_000"; the title's
// "obj/d000_001", "obj/d000_002", "obj/d001_000" to "obj/d001_002", "obj/d002_000" and "obj/d002_001". The
// room behind them is the room demo's. False when anything cannot be written.
bool WriteFrontDemo(const std::string& folder);

} // namespace Tools::TestPicture
