// The layer viewer's animation demo: a strip of frames, an animation text with its cell sheet, an eye file
// with its face and eye sheet, and a body animation picture with its numbered frames and control file.
#pragma once

#include <cstdint>
#include <string>

namespace Tools::TestPicture {

// One solid colour per frame of the strip, cell of the animation text and frame of the body animation.
inline constexpr uint32_t kAnimeColors[] = {0xFFD03030, 0xFF30B050, 0xFF3050D0, 0xFFE0C040};
inline constexpr int kStripFrameWidth = 160;
inline constexpr int kStripHeight = 120;
inline constexpr int kAnimeCell = 64;
// The face and its eyes: the sheet's four cells go from open to shut; they sit at the offset on the face.
inline constexpr uint32_t kFaceColor = 0xFFF0D0B0;
inline constexpr int kFaceWidth = 200;
inline constexpr int kFaceHeight = 160;
inline constexpr int kEyeWidth = 120;
inline constexpr int kEyeHeight = 30;
inline constexpr int kEyeX = 40;
inline constexpr int kEyeY = 50;
// The body picture (a name laid out as the rewriting of its frames expects), its rectangle and frames.
inline constexpr const char* kBodyPicture = "sys_2\\bodydemo_a01_b000_pose.bmp";
inline constexpr uint32_t kBodyColor = 0xFF806040;
inline constexpr int kBodySize = 240;
inline constexpr int kBodyRect = 80;
inline constexpr int kBodyRectX = 80;
inline constexpr int kBodyRectY = 100;
inline constexpr int kBodyFrames = 48;

// Writes "teststrip" (four frames) with its miniature, "testcells" and "testanime.txt", "testface",
// "testeyes" and "testeye.txt", and the body picture, its frames and "sys_2/anime_control.txt"; false when
// anything cannot be written.
bool WriteAnimeDemo(const std::string& folder);

} // namespace Tools::TestPicture
