// The test pictures the game shows until it has scenes of its own: 32-bit BMPs and their ".alp" alpha planes,
// made from code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestPicture {

// Texels row by row, top first, as 0xAARRGGBB: colour bands across, light to dark downwards, an opaque
// disc in the middle fading into a half-transparent surround.
std::vector<uint32_t> MakeTexels(int width, int height);

// The second picture, clearly different from the first wherever one looks: opaque squares of 100 pixels,
// magenta and near-white by turns, shaded from left to right.
std::vector<uint32_t> MakeSecondTexels(int width, int height);

// The file bytes: a bottom-up 32-bit BMP of the colours, and the alpha plane top row first.
std::string MakeBmp(int width, int height, const std::vector<uint32_t>& texels);
std::string MakeAlphaPlane(const std::vector<uint32_t>& texels);

// Writes "<stem>.bmp" and "<stem>.alp" of the texels; false when either cannot be written.
bool WritePicture(const std::string& stem, int width, int height, const std::vector<uint32_t>& texels);
// The first picture.
bool WritePicture(const std::string& stem, int width, int height);

} // namespace Tools::TestPicture
