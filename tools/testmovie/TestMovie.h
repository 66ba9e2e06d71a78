// The test movie the game shows until it has movies of its own, written with the codecs the game's movies use
// (WMV2 pictures and WMA2 sound in an ASF file), or losslessly for tests that compare exact pixels.
#pragma once

#include <cstdint>
#include <string>

namespace Tools::TestMovie {

enum class Codec {
    Wmv,     // WMV2 + WMA2 in ASF (".wmv")
    Lossless // FFV1 in Matroska (".mkv"), exact pixels; sound as 16-bit PCM
};

struct MovieSpec {
    Codec codec = Codec::Wmv;
    int width = 160;
    int height = 120;
    int framesPerSecond = 10;
    int frames = 30;
    bool sound = true;   // a tone of kToneHz at half of full scale, stereo 44.1 kHz
    bool picture = true; // false: the tone alone, for the frames' length
};

constexpr double kToneHz = 440.0;
constexpr double kToneAmplitude = 0.5;
constexpr int kPaletteSize = 8;

// The colour 0xRRGGBB of frame n: one of kPaletteSize strong colours, in turn.
uint32_t FrameColor(int frame);
// The pixel (x, y) of frame n, y = 0 the top row: the frame's colour, a white stripe down the left eighth
// and a black band across the bottom eighth, so that a picture upside down or mirrored shows.
uint32_t PixelOf(const MovieSpec& spec, int frame, int x, int y);

// False (with the reason on standard error) when the codecs are missing or the file cannot be written.
bool WriteMovie(const std::string& path, const MovieSpec& spec);

// The game's test movie: testmovie.wmv, 320x240 at 10 frames a second, four seconds with the tone.
MovieSpec GameMovieSpec();

} // namespace Tools::TestMovie
