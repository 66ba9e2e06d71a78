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

// The test button's sheet: one column of five cells of kButtonWidth x kButtonHeight, one per state (normal,
// pointer over, pushed, pushed with pointer over, disabled), each an opaque colour of its own framed darker.
inline constexpr int kButtonWidth = 160;
inline constexpr int kButtonHeight = 48;
inline constexpr uint32_t kButtonColors[] = {0xFF3050A0, 0xFF50A0F0, 0xFFE07020, 0xFFF0D040, 0xFF808080};
std::vector<uint32_t> MakeButtonTexels();

// A spark: a round glow of the colour on black, brightest in the middle, size x size.
std::vector<uint32_t> MakeSparkTexels(int size, uint32_t color);

// The layer viewer's picture: four opaque quadrants, one colour each, top-left, top-right, bottom-left,
// bottom-right; its miniature for the save thumbnail is the same at a quarter of the size each way.
inline constexpr uint32_t kLayerColors[] = {0xFFE04030, 0xFF40C060, 0xFF3060E0, 0xFFF0E0A0};
inline constexpr int kLayerWidth = 320;
inline constexpr int kLayerHeight = 180;
std::vector<uint32_t> MakeLayerTexels(int width, int height);

// The weather and particle layers' pictures: grey static noise from a fixed sequence; a scroll picture of
// colour bands with a diagonal that shows its seams; a soft round sand grain of a kind (0, 1, 2), 64 x 64 in
// a colour of its own; the 404 x 6 rain streak, white, its alpha rising from tail (left) to head (right).
std::vector<uint32_t> MakeNoiseTexels(int width, int height);
std::vector<uint32_t> MakeScrollTexels(int width, int height);
inline constexpr int kGrainSize = 64;
inline constexpr uint32_t kGrainColors[] = {0xFFD8B070, 0xFFB08850, 0xFFF0D8A0};
std::vector<uint32_t> MakeGrainTexels(int kind);
inline constexpr int kRainWidth = 404;
inline constexpr int kRainHeight = 6;
std::vector<uint32_t> MakeRainTexels();
// The particle sprites "testparticle0" .. "testparticle4": sparks of these colours, kParticleSize square.
inline constexpr int kParticleSize = 32;
inline constexpr uint32_t kParticleColors[] = {0xFFFFFF, 0xFFC040, 0x60C0FF, 0xFF60C0, 0x80FF80};

// The talk demo's message window "testwindow": an opaque plate of one colour with a lighter frame.
inline constexpr int kWindowWidth = 1200;
inline constexpr int kWindowHeight = 200;
inline constexpr uint32_t kWindowColor = 0xFF283C78;
std::vector<uint32_t> MakeWindowTexels();

// The file bytes: a bottom-up 32-bit BMP of the colours, and the alpha plane top row first.
std::string MakeBmp(int width, int height, const std::vector<uint32_t>& texels);
std::string MakeAlphaPlane(const std::vector<uint32_t>& texels);

// Writes "<stem>.bmp" and "<stem>.alp" of the texels; false when either cannot be written.
bool WritePicture(const std::string& stem, int width, int height, const std::vector<uint32_t>& texels);
// The first picture.
bool WritePicture(const std::string& stem, int width, int height);
// Everything the program shows into the folder: both test pictures, the button sheet "testbutton", the two
// spark pictures in its "zanobj" folder, the layer picture "testlayer" with its miniature in "obj/small",
// the animation demo (AnimeDemo.h), the galleries' pictures (GalleryDemo.h), the message window
// "testwindow", the noise "sys/noise2_small", the scroll picture "testscroll", the grains "parts/0_000_000"
// .. "parts/0_000_002", the streak "sys/rain" and the particle sprites; false when anything cannot be
// written.
bool WriteDemoPictures(const std::string& folder);

} // namespace Tools::TestPicture
