// The layer viewer's slash and aura demo: the cut pictures of the five slash effects, and an aura picture
// with its outline and side file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestPicture {

// A stroke of the colour along the line from (x0, y0) to (x1, y1) on a transparent picture: opaque along
// the line and fading out over the half width.
std::vector<uint32_t> MakeStrokeTexels(int width, int height, int x0, int y0, int x1, int y1, int halfWidth,
                                       uint32_t color);

// The aura demo: "testaura.bmp" (a figure), "testaura_ol.bmp" (its outline) and "testaura.txt" with its
// flame columns.
inline constexpr int kAuraWidth = 320;
inline constexpr int kAuraHeight = 360;
inline constexpr uint32_t kAuraColor = 0xFF6048A0;

// Writes the twelve slash pictures "zan/zan000-000" .. "zan/zan004-001", the cut pictures under "zanobj"
// (all but the two sparks) and the aura demo; false when anything cannot be written.
bool WriteEffectDemo(const std::string& folder);

} // namespace Tools::TestPicture
