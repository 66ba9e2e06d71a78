// The pictures of the demo's picture gallery, replay gallery and picture viewer, in the game folder's
// "sys_gallery": the background, the cell frames, tab and page buttons, the hover and help notes, the
// viewer's plate and counter digits, and the thumbnails of the gallery entries.
#pragma once

#include "tools/testpicture/TalkDemo.h"

#include <cstdint>
#include <string>

namespace Tools::TestPicture {

// The cells' frames and the thumbnails inside them.
inline constexpr int kThumbWidth = 160;
inline constexpr int kThumbHeight = 90;
inline constexpr int kFrameWidth = 168;
inline constexpr int kFrameHeight = 98;
// The counter's glyphs: the digits 0 to 9 and a slash, side by side.
inline constexpr int kDigitWidth = 16;
inline constexpr int kDigitHeight = 24;
inline constexpr int kDigitGlyphs = 11;
// The thumbnails "thumb_a" .. "thumb_d", one colour each: those of the talk sample's two event pictures and
// its sky (TalkDemo.h), and one of a picture it never shows.
inline constexpr uint32_t kThumbColors[] = {kTalkCgColors[0], kTalkCgColors[1], 0xFFC0A040, kTalkSkyColor};

// False when a picture cannot be written.
bool WriteGalleryDemo(const std::string& folder);

} // namespace Tools::TestPicture
