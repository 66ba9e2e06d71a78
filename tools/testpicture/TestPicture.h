// The test picture the game shows until it has scenes of its own: a 32-bit BMP and its ".alp" alpha plane,
// made from code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestPicture {

// Texels row by row, top first, as 0xAARRGGBB: colour bands across, light to dark downwards, an opaque
// disc in the middle fading into a half-transparent surround.
std::vector<uint32_t> MakeTexels(int width, int height);

// The file bytes: a bottom-up 32-bit BMP of the colours, and the alpha plane top row first.
std::string MakeBmp(int width, int height, const std::vector<uint32_t>& texels);
std::string MakeAlphaPlane(const std::vector<uint32_t>& texels);

// Writes "<stem>.bmp" and "<stem>.alp"; false when either cannot be written.
bool WritePicture(const std::string& stem, int width, int height);

} // namespace Tools::TestPicture
